/*
 * Holds the six colour choices apart from the settings until confirm(). The constructor copies the
 * settings' colours into the buttons and remembers both display switches. chooseColour and
 * resetColours change the buttons and set the colours-changed mark. confirm() copies buttons and
 * switches into the settings, writes them to the store, checks the time limit and syncs.
 * redrawNeeded() compares the confirmed switches with those remembered at load.
 */
#include "logic/OptionsModel.h"

#include <algorithm>

namespace {

// Listed in Colour order, so confirm() can pair each button index with its key.
const QString kColourKeys[] = {SettingKeys::AltColor1,   SettingKeys::AltColor2,
                               SettingKeys::RightColor,  SettingKeys::WrongColor,
                               SettingKeys::SymbolColor, SettingKeys::AlnumColor};

} // namespace

OptionsModel::OptionsModel(CleaveSettings& settings, SettingsStore& store)
    : m_settings(settings)
    , m_store(store)
    , m_splittingAtLoad(settings.NeedSplitting)
    , m_hintAtLoad(settings.NeedShortCodeHint) {
    for (int c = 0; c < kColours; ++c)
        m_buttons[c] = setting(Colour(c));
}

// Returns a reference so that confirm() can assign through it. Alnum and any value outside the
// enum fall to the last return.
quint32& OptionsModel::setting(Colour c) {
    switch (c) {
    case Alt1:
        return m_settings.AltColor1;
    case Alt2:
        return m_settings.AltColor2;
    case Right:
        return m_settings.RightColor;
    case Wrong:
        return m_settings.WrongColor;
    case Symbol:
        return m_settings.SymbolColor;
    case Alnum:
        break;
    }
    return m_settings.AlnumColor;
}

OptionsModel::Choice OptionsModel::chooseColour(Colour c, quint32 chosen) {
    // The display colours mark a change when they change; the right-text
    // colour always marks one, the wrong-text colour never does (it is not
    // part of the display until a character is typed wrong).
    if (c == Right || (c != Wrong && chosen != m_buttons[c]))
        m_coloursChanged = true;
    // Only the other buttons are compared, so choosing a button's own current colour again is
    // taken.
    for (int other = 0; other < kColours; ++other) {
        if (other != c && m_buttons[other] == chosen)
            return Choice::Duplicate;
    }
    m_buttons[c] = chosen;
    return Choice::Taken;
}

void OptionsModel::resetColours() {
    const CleaveSettings defaults;
    m_settings.AltColor1 = defaults.AltColor1;
    m_settings.AltColor2 = defaults.AltColor2;
    m_settings.RightColor = defaults.RightColor;
    m_settings.WrongColor = defaults.WrongColor;
    m_settings.SymbolColor = defaults.SymbolColor;
    m_settings.AlnumColor = defaults.AlnumColor;
    for (int c = 0; c < kColours; ++c) {
        const quint32 d = setting(Colour(c));
        // Marks a change only where a display button actually moves to its default.
        if (m_buttons[c] != d) {
            m_buttons[c] = d;
            if (c != Right && c != Wrong)
                m_coloursChanged = true;
        }
    }
}

OptionsModel::Outcome OptionsModel::confirm(const Confirmation& c) {
    for (int i = 0; i < kColours; ++i) {
        setting(Colour(i)) = m_buttons[i];
        m_store.storeColour(kColourKeys[i], m_buttons[i]);
    }
    m_settings.NeedShortCodeHint = c.shortCodeHint;
    m_settings.NeedSplitting = c.needSplitting;
    m_settings.AutoOpenIme = c.autoOpenIme;
    m_store.storeSwitch(SettingKeys::NeedShortCodeHint, c.shortCodeHint);
    m_store.storeSwitch(SettingKeys::NeedSplitting, c.needSplitting);
    m_store.storeSwitch(SettingKeys::AutoOpenIme, c.autoOpenIme);

    Outcome outcome = Outcome::Close;
    m_settings.LimitTime = c.limitTime;
    if (c.limitTime) {
        // Example: " 12 " gives 12, and "abc" gives 0.
        const int minutes = c.limitText.trimmed().toInt(); // empty or not a number: 0
        // A limit under 5 leaves LimitMinutes and its stored text unchanged. Colours, switches and
        // LimitTime are still stored and synced.
        if (minutes < 5) {
            outcome = Outcome::LimitTooSmall;
        } else {
            m_store.storeText(SettingKeys::LimitMinutes, c.limitText.trimmed());
            m_settings.LimitMinutes = minutes;
        }
    }
    m_store.storeSwitch(SettingKeys::LimitTime, c.limitTime);
    m_store.sync();
    return outcome;
}

// Compared with the values at load, so switching a display option on and back off needs no redraw.
bool OptionsModel::redrawNeeded() const {
    return m_coloursChanged || m_settings.NeedSplitting != m_splittingAtLoad ||
           m_settings.NeedShortCodeHint != m_hintAtLoad;
}

QString OptionsModel::duplicateColourMessage() {
    return QStringLiteral("所选颜色与已使用的颜色相同，请使用其它颜色！");
}

QString OptionsModel::limitMessage() {
    return QStringLiteral("输入的限制时间为(5～99)分钟，请重新输入！");
}
