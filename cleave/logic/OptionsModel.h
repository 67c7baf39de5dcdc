#pragma once

#include "logic/CleaveSettings.h"

#include <QString>

#include <array>

// What the options window decides: the six colour buttons with the
// duplicate-colour refusal and the colours-changed mark, the reset to the
// default colours, and 确定 with the time-limit check. The window only shows
// it.
class OptionsModel {
public:
    // The colour buttons, in the order the window lists them.
    enum Colour { Alt1, Alt2, Right, Wrong, Symbol, Alnum };
    static constexpr int kColours = 6;

    // Load: the buttons take the settings' colours; the two display switches
    // are remembered as they are now; the mark is cleared.
    OptionsModel(CleaveSettings& settings, SettingsStore& store);

    quint32 buttonColour(Colour c) const { return m_buttons[c]; }

    enum class Choice { Taken, Duplicate };
    // A colour chosen in the colour dialog for button c.
    Choice chooseColour(Colour c, quint32 chosen);

    // "恢复默认颜色(&D)": the colour settings take their defaults at once (the
    // store is written only by 确定), and so do the buttons.
    void resetColours();

    struct Confirmation {
        bool needSplitting;
        bool autoOpenIme;
        bool shortCodeHint;
        bool limitTime;
        QString limitText; // the box's text
    };
    enum class Outcome { Close, LimitTooSmall };
    // 确定: stores colours and switches, checks and stores the limit.
    Outcome confirm(const Confirmation& c);

    bool coloursChanged() const { return m_coloursChanged; }
    // After 确定: whether an open test display must be drawn again.
    bool redrawNeeded() const;

    static QString duplicateColourMessage();
    static QString limitMessage();

private:
    quint32& setting(Colour c);

    CleaveSettings& m_settings;
    SettingsStore& m_store;
    std::array<quint32, kColours> m_buttons{};
    bool m_coloursChanged = false;
    bool m_splittingAtLoad;
    bool m_hintAtLoad;
};
