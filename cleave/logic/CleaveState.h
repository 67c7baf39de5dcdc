#pragma once

#include "CleaveSettings.h"
#include "CodeLookup.h"
#include "WordSegLibrary.h"

#include "platform/InputMethod.h"

#include <QString>

#include <array>
#include <functional>
#include <memory>

// The record of the current typing test, shared by the test window, the
// result dialog and the statistics.
struct TestRecord {
    int RightCount = 0;
    int WrongCount = 0;
    int KeyCount = 0;
    std::array<int, 5> UnitCounts{}; // units of 1, 2, 3, 4, 5+ characters
    QString PassedText;
    qint64 TimeUsedMs = 0;
    int HanziCount = 0;
    int SymbolCount = 0;
    int AlnumCount = 0;
    bool TextStatsDone = false;
    bool KeyStatsDone = false;
    bool UserKeysDone = false;
    bool ResultShown = false;
};

// The window that receives an opened text: the pre-split window or the
// typing test, whichever was loaded last.
class OpenedTextReceiver {
public:
    virtual ~OpenedTextReceiver() = default;
    // Shows the text with its tags; progress(position, total) may drive a
    // progress bar while the text is coloured.
    virtual void showOpenedText(const QString& text, const QString& tags,
                                const std::function<void(int, int)>& progress) = 0;
};

// The program-wide state of cleave. One instance lives for the whole run;
// windows receive it (through their context) in their constructor.
class CleaveState {
public:
    CleaveState();
    ~CleaveState();

    // The per-user data folder, ending in "/".
    QString appFolder;
    // The tag string of the text in the test or pre-split window.
    QString TextTags;
    // Set by the pre-split window's load, cleared by the test window's: which
    // of the two receives an opened text.
    bool PreSplitMode = false;
    // The automatically split text as first shown in the pre-split window.
    QString PreSplitOriginal;
    TestRecord record;
    CleaveSettings settings;
    InputMethodLayer inputMethod;

    void ActivateImeLayout() { inputMethod.activateImeLayout(); }
    void ActivateUsLayout() { inputMethod.activateUsLayout(); }

    SettingsStore& settingsStore() { return *m_store; }
    // LoadSettings into `settings`.
    void LoadSettings() { settings = m_store->LoadSettings(); }

    WordSegLibrary& wordSeg() { return *m_wordSeg; }
    // Opens "jtdb.dat" of the data folder for a window that looks codes up.
    std::unique_ptr<CodeLookup> openCodeLookup(QString* error = nullptr);

    // The window that receives opened texts; windows register in their load.
    OpenedTextReceiver* textReceiver() const {
        return PreSplitMode ? m_preSplitReceiver : m_testReceiver;
    }
    void setPreSplitReceiver(OpenedTextReceiver* r) { m_preSplitReceiver = r; }
    void setTestReceiver(OpenedTextReceiver* r) { m_testReceiver = r; }
    void forgetReceiver(OpenedTextReceiver* r);

    // Test hooks.
    void setSettingsStore(std::unique_ptr<SettingsStore> store) { m_store = std::move(store); }
    void setWordSeg(std::unique_ptr<WordSegLibrary> library) { m_wordSeg = std::move(library); }

private:
    std::unique_ptr<SettingsStore> m_store;
    std::unique_ptr<WordSegLibrary> m_wordSeg;
    OpenedTextReceiver* m_preSplitReceiver = nullptr;
    OpenedTextReceiver* m_testReceiver = nullptr;
};
