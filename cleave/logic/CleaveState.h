#pragma once

#include "logic/CleaveSettings.h"
#include "logic/CodeLookup.h"
#include "logic/KeyCounts.h"
#include "logic/TextStatistics.h"
#include "logic/WordSegLibrary.h"

#include "platform/Clock.h"
#include "platform/InputMethod.h"

#include <QString>
#include <QTime>

#include <array>
#include <functional>
#include <memory>

// The record of the current typing test, shared by the test window, the
// result dialog and the statistics. Counters are 32-bit: a long session of
// fast typing stays far from their limit. TypingSession writes the typing
// fields (counts, units, passedText, the time) when a test starts, runs and
// ends; the character counts are set whenever a text is shown.
struct TestRecord {
    // Characters typed right and wrong; typing a position again moves it
    // between the two only when its judgement changes.
    int rightCount = 0;
    int wrongCount = 0;
    // Keys in the input box while a test runs, the input method's included.
    int keyCount = 0;
    // Closed input units (characters less than 200 ms apart) of 1, 2, 3, 4
    // and 5 or more characters.
    std::array<int, 5> unitCounts{};
    // The display characters the cursor passed, in typing order (a position
    // typed twice is in it twice).
    QString passedText;
    // Test time without pauses, measured with a monotonic clock.
    qint64 timeUsedMs = 0;
    int hanziCount = 0;
    int symbolCount = 0;
    int alnumCount = 0;
    bool textStatsDone = false;
    bool keyStatsDone = false;
    bool userKeysDone = false;
    bool resultShown = false;
    // Set with the whole-text key counts.
    bool textKeysDone = false;

    // The time used as the result shows it: whole seconds.
    qint64 timeUsedSeconds() const { return timeUsedMs / 1000; }

    // A new text was loaded: nothing of it is computed or typed yet (its
    // character counts are set by whoever loads it).
    void newText() {
        textStatsDone = keyStatsDone = userKeysDone = resultShown = textKeysDone = false;
        timeUsedMs = 0;
        rightCount = wrongCount = keyCount = 0;
        unitCounts = {};
        passedText.clear();
    }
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
    QString textTags;
    // Set by the pre-split window's load, cleared by the test window's: which
    // of the two receives an opened text.
    bool preSplitMode = false;
    // The automatically split text as first shown in the pre-split window.
    QString preSplitOriginal;
    TestRecord record;
    // The captions of the last result (correctness, typing speed, effective
    // speed), reused by the statistics report.
    QString rightRateText;
    QString speedText;
    QString effSpeedText;
    // Words of the last saved pre-split text that have no code (each + " ").
    QString unknownWords;
    // The text of the test display (its characters, without colours).
    QString testText;
    // WordTable and WordTableCounts of the text in the test window.
    WordTable wordTable;
    // charTable (its size less one is CharTableLast).
    std::vector<CodeRecord> charTable;
    // The key counts of the whole text and of the typed text, kept for the
    // report (their flags are textKeysDone and userKeysDone of the record).
    KeyCountArray textKeyCounts{};
    KeyCountArray userKeyCounts{};
    // The typed text's tables, built once per test.
    KeyCounts::TypedTables typed;
    // The learner's values as the detailed statistics last showed them.
    int userCharTotal = 0;
    std::array<int, 5> userWordCounts{};
    int userKeyTotal = 0;
    double userAvgKeys = 0;
    CleaveSettings settings;
    InputMethodLayer inputMethod;

    void activateImeLayout() { inputMethod.activateImeLayout(); }
    void activateUsLayout() { inputMethod.activateUsLayout(); }

    SettingsStore& settingsStore() { return *m_store; }
    // The stored settings into `settings`.
    void loadSettings() { settings = m_store->LoadSettings(); }

    // The monotonic clock that test times are measured with, and the time of
    // day the test window's clock shows.
    const Clock& clock() const { return *m_clock; }
    QTime timeOfDay() const { return m_timeOfDay ? m_timeOfDay() : QTime::currentTime(); }

    WordSegLibrary& wordSeg() { return *m_wordSeg; }
    // Opens "jtdb.dat" of the data folder for a window that looks codes up.
    std::unique_ptr<CodeLookup> openCodeLookup(QString* error = nullptr);

    // The window that receives opened texts; windows register in their load.
    OpenedTextReceiver* textReceiver() const {
        return preSplitMode ? m_preSplitReceiver : m_testReceiver;
    }
    void setPreSplitReceiver(OpenedTextReceiver* r) { m_preSplitReceiver = r; }
    void setTestReceiver(OpenedTextReceiver* r) { m_testReceiver = r; }
    void forgetReceiver(OpenedTextReceiver* r);

    // Test hooks.
    void setSettingsStore(std::unique_ptr<SettingsStore> store) { m_store = std::move(store); }
    void setWordSeg(std::unique_ptr<WordSegLibrary> library) { m_wordSeg = std::move(library); }
    void setClock(std::unique_ptr<Clock> clock) { m_clock = std::move(clock); }
    void setTimeOfDay(std::function<QTime()> timeOfDay) { m_timeOfDay = std::move(timeOfDay); }

private:
    std::unique_ptr<SettingsStore> m_store;
    std::unique_ptr<WordSegLibrary> m_wordSeg;
    std::unique_ptr<Clock> m_clock;
    std::function<QTime()> m_timeOfDay;
    OpenedTextReceiver* m_preSplitReceiver = nullptr;
    OpenedTextReceiver* m_testReceiver = nullptr;
};
