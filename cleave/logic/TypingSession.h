#pragma once

#include "logic/TagColouring.h"

#include <QString>
#include <QtGlobal>

#include <vector>

class CleaveState;
class CodeLookup;
class QTextDocument;

// The segmentation typing test: the learner types the displayed text one
// character after the other into a small input box; each character is
// judged against the character at the cursor, which turns to the right or
// the wrong colour, and the cursor moves on. The test pauses and continues,
// may run against a countdown, and ends by hand, at the last character or
// when the time is up.
//
// The class keeps what the display shows over its text while a test runs
// (each position judged right or wrong, the cursor mark) and the run state
// that the window's controls follow; the window paints the judgements and the mark over
// the text (TestOverlays) and owns the timers, dialogs and focus. The document itself is
// not changed by typing: a character typed costs no new layout of the text.
// Times are measured with the program's monotonic clock
// (CleaveState::clock()); the time of day is only shown.
//
// What a test leaves for the result, the statistics and the key counts is in
// CleaveState::record (TestRecord); the text is the display's plain text with
// its tags in CleaveState::textTags. The class itself keeps only what the
// running test needs.
class TypingSession {
public:
    // Between tests, in a test, or in a paused test. The window derives its
    // buttons and menu entries from it: start, open, options and quit only
    // between tests, pause in a test, end and typing only while it runs.
    enum class RunState { Idle, Running, Paused };
    // How a position of the text was typed last.
    enum class Judgement : quint8 { None, Right, Wrong };

    // Characters of one input unit arrive less than this apart.
    static constexpr qint64 kUnitGapMs = 200;
    // From this cursor position on the input box moves to the left.
    static constexpr int kBoxMovesAt = 200;

    TypingSession(CleaveState& state, QTextDocument& display);

    // The code database for the hints and the short-code bold (may be null).
    void setCodeLookup(CodeLookup* lookup) { m_lookup = lookup; }

    RunState runState() const { return m_runState; }
    // Typing counts while a test runs and is not paused.
    bool typingCounts() const { return m_runState == RunState::Running; }
    // The caption of the pause button: "暂停测试", or "继续测试" while paused.
    QString pauseCaption() const;
    // A text is shown in the display (else the introduction stands there).
    bool textShown() const { return m_textShown; }
    // The input box, from the first example opened or test started on.
    bool inputBoxShown() const { return m_inputBoxShown; }
    // The introduction (LabelFc, lblTips, Shape1), until a test starts.
    bool introShown() const { return m_introShown; }
    // Between tests, once a text was opened: its statistics, and saving it
    // as an example (not an example just opened as it was saved) and the
    // segmentation result (when the options split the text).
    bool statisticsAvailable() const { return idle() && m_textOpened; }
    bool exampleSavable() const { return idle() && m_exampleSavable; }
    bool resultSavable() const { return idle() && m_resultSavable; }
    // The character the next typed one is compared with.
    int cursor() const { return m_cursor; }
    // Characters of the display.
    int length() const;
    // The judgement of each position, from the start of a test until the
    // display is restored; the cursor mark shows while a test runs.
    Judgement judgementAt(int position) const;
    const std::vector<Judgement>& judgements() const { return m_judged; }
    bool markShown() const { return m_markShown; }
    // Where the input box stands: beside the start of the text (false) or at
    // the left edge once the cursor passed kBoxMovesAt.
    bool boxAtLeft() const { return m_boxAtLeft; }
    // Status panel 1 (code hints) and 2 (clock or countdown).
    const QString& status1() const { return m_status1; }
    const QString& status2() const { return m_status2; }
    // Timer1 (the clock) and tmrLimitTime (the countdown).
    bool clockRunning() const { return m_clockOn; }
    bool countdownRunning() const { return m_countdownOn; }
    int remainingSeconds() const { return m_remainingSeconds; }

    // --- the text -----------------------------------------------------------
    // A text handed over by the open dialog: shown, painted, counted; the
    // record starts afresh.
    void showText(const QString& text, const QString& tags, const TagColouring::Progress& progress);
    enum class ExampleOutcome { Opened, NoCompanion, Unreadable };
    // Opens a segmentation example (RTF) with its companion tag file. On
    // anything but Opened the display and the tags are unchanged; with
    // Unreadable, *error says why.
    ExampleOutcome openExample(const QString& path, QString* error);
    // The display as an example (RTF + companion), as plain text (a blank
    // between words, GBK, CR LF), and the word list (*.fcr).
    bool saveExample(const QString& path, QString* error);
    bool savePlainText(const QString& path, QString* error);
    bool saveWordList(const QString& path, QString* error);
    // The options were confirmed with changes that concern the display.
    void optionsConfirmed();
    void ColorTestText(const TagColouring::Progress& progress = {});

    // --- the test -----------------------------------------------------------
    // False when no text is shown.
    bool start();
    enum class Typed { Ignored, Judged, Ended };
    // One character arrived in the input box.
    Typed type(QChar typed);
    // A key went down in the input box (a Qt::Key). True when the key was
    // used and must not reach the box.
    bool keyDown(int key);
    // A key that the input method took (it shows or commits a code).
    void countKey();
    void pauseOrContinue();
    void end();
    // tmrLimitTime: true when the time is up and the test ended.
    bool countdownTick();
    // Timer1.
    void clockTick();
    // When the result dialog closes: the display as it was before the test
    // ("temp.qx"), or painted afresh when that is gone.
    void restoreDisplay();
    // The window goes away.
    void unload();

    QString snapshotPath() const;

    static QString pauseText();
    static QString continueText();
    static QString noTextMessage();
    static QString noCompanionMessage();
    static QString welcomeMessage();
    static QString welcomeCaption();
    // The code hint for the text w.
    static QString hintText(const QString& w, const QString& code, const QString& shortCode);
    // Countdown "h:m:s" without leading zeros.
    static QString countdownText(int seconds);

private:
    qint64 now() const;
    void showHint();
    bool idle() const { return m_runState == RunState::Idle; }

    CleaveState& m_state;
    QTextDocument& m_display;
    CodeLookup* m_lookup = nullptr;
    RunState m_runState = RunState::Idle;
    bool m_textShown = false;
    bool m_inputBoxShown = false;
    bool m_introShown = true;
    bool m_textOpened = false;
    bool m_exampleSavable = false;
    bool m_resultSavable = false;

    int m_cursor = 0;
    std::vector<Judgement> m_judged;
    bool m_markShown = false;
    bool m_boxAtLeft = false;
    qint64 m_lastTick = 0;
    int m_unitLength = 0;
    qint64 m_startMs = 0;
    qint64 m_pausedMs = 0;
    qint64 m_pauseStartMs = 0;
    int m_remainingSeconds = 0;
    bool m_clockOn = true;
    bool m_countdownOn = false;
    QString m_status1;
    QString m_status2;
};
