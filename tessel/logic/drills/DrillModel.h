#pragma once

#include "logic/drills/DrillScreens.h"

#include "logic/codebook/CodeBook.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

class DrillObserver;
class DrillOwner;
class TesselState;

// One drill run on one screen: the page of targets, judging, the F2 hint, the
// countdown counted in ticks, pause, end, the hand-off of the scores and the
// exit question. The window shows this state and forwards its events here;
// tests drive it directly, one tick at a time.
class DrillModel {
public:
    enum class State { Idle, Running, Paused };

    struct Slot {
        QString target;     // Label3(i)
        QString code;       // its tool tip and the hint
        QByteArray picture; // Image1(i) of the picture drills: the stored picture
        QString input;      // Text1(i)
        bool wrong = false;
        bool enabled = false;
        bool visible = true;
    };

    enum class LoadResult {
        Ok,
        // The table could not be opened or counted. The single-character
        // screens end the program; the error-tolerant screen carries on with
        // an empty table; the other screens close.
        DatabaseError,
    };

    DrillModel(DrillConfig config, TesselState& state, DrillOwner& owner);
    ~DrillModel();

    const DrillConfig& config() const { return m_config; }

    // Load: texts, the table opened and counted.
    LoadResult load();

    // --- time box ---------------------------------------------------------
    // Whether a typed character may enter the time box (digits, ".", backspace).
    static bool timeBoxAccepts(QChar c);
    // The number at the start of a text ("12" → 12, "2." → 2, "" → 0).
    static double numericValue(const QString& text);
    // Rounded to a whole number, half to even.
    static int roundHalfEven(double value);
    QString timeBoxText() const { return m_timeBoxText; }
    void setTimeBoxText(const QString& text) { m_timeBoxText = text; }
    // The box lost the focus: out-of-range values become "10" with a message.
    void timeBoxLeft();
    // The stepper beside the box: one up or down within 1 to 60.
    void stepTimeBox(int delta);

    // --- operations ------------------------------------------------------
    // False, and nothing changes, when the table holds no row to draw: the
    // window then shows the database message.
    bool start();
    void pickPage();
    // Text1(i) changed to `text`.
    void judge(int slot, const QString& text);
    // A key came up in Text1(i), which holds `text`; `space`: it was Space.
    // The picture drills judge here: a box holding its whole code, or any box
    // on Space (which gives the target up).
    void keyReleased(int slot, const QString& text, bool space);
    // The last slot's box lost the focus: its text is cleared.
    void lastSlotLeft();
    void hintDown(int slot);
    void hintUp();
    // F1 is swallowed while the hint shows.
    bool swallowsF1() const { return m_hintShown; }
    void tick();
    void pauseOrResume();
    void end();
    // Command4: back to the US layout; the window then closes (closeRequested).
    void exitPressed();
    // Closing: asks the owner the exit question when a run has judged
    // something. true when the window may close (the record set is then released and the
    // keyboard switched back).
    bool closeRequested();
    void showHistory();
    // The window was resized (after its controls were moved).
    void resized();

    // --- state -----------------------------------------------------------
    State state() const { return m_state; }
    // The start (CmdStart), pause or continue (Command3) and end (Command1)
    // buttons.
    bool startEnabled() const { return m_state == State::Idle; }
    bool pauseEnabled() const { return m_state != State::Idle; }
    QString pauseCaption() const;
    bool endEnabled() const { return m_state == State::Running; }
    bool timerOn() const { return m_timerOn; }
    // Called at once whenever Timer1 is switched on or off, so that a window
    // stops its timer before a modal result window runs.
    void setTimerListener(std::function<void(bool)> listener) {
        m_timerListener = std::move(listener);
    }
    // The panel with the instructions and the time box (Picture3) covers the
    // page between runs; the page of targets and boxes (Picture1) takes no
    // input while paused.
    bool setupPanelVisible() const { return m_state == State::Idle; }
    bool pageEnabled() const { return m_state != State::Paused; }

    const std::vector<Slot>& slots() const { return m_slots; }
    int currentSlot() const { return m_currentSlot; }
    int recordCount() const { return m_recordCount; }
    int correctChars() const { return m_correctChars; }
    int totalChars() const { return m_totalChars; }
    // Wrong tries at the current target (picture drills), 0 to 2.
    int wrongTries() const { return m_wrongTries; }
    int timeLimit() const { return m_timeLimit; }
    int remainingMinutes() const { return m_remainingMinutes; }
    int remainingSeconds() const { return m_remainingSeconds; }

    // Status panels 1 to 4.
    QString status(int panel) const;
    QString accuracyText() const { return m_accuracy; }          // Label2
    QString instruction() const { return m_config.instruction; } // Label6

    bool hintShown() const { return m_hintShown; }
    int hintSlot() const { return m_hintSlot; }
    QString hintText() const { return m_hintText; }

    // The box that should receive the focus now, once (nullopt: leave it).
    std::optional<int> takeFocusRequest();

    // Told of every start, judgement, pause and end (nullptr: nobody).
    void setObserver(DrillObserver* observer) { m_observer = observer; }

private:
    int judgingLength(int slot) const;
    void countJudged(int slot, int amount, bool right);
    // A target is done: the next box, or a new page after the last one.
    void moveOn(int slot);
    void reset();
    void requestFocus(int slot) { m_focusRequest = slot; }
    void setTimer(bool on);
    std::vector<int> drawPositions();

    DrillConfig m_config;
    TesselState& m_program;
    DrillOwner& m_owner;
    std::optional<CodeBookTable> m_table;

    State m_state = State::Idle;
    bool m_timerOn = false;
    std::function<void(bool)> m_timerListener;
    std::vector<Slot> m_slots;
    int m_recordCount = 0;
    int m_currentSlot = 0;
    int m_correctChars = 0;
    int m_totalChars = 0;
    int m_wrongTries = 0;
    int m_timeLimit = 10;
    int m_remainingMinutes = 10;
    int m_remainingSeconds = 0;
    bool m_hintShown = false;
    int m_hintSlot = -1;
    QString m_hintText;

    QString m_timeBoxText = QStringLiteral("10");
    QString m_status[4];
    QString m_accuracy = QStringLiteral("0%");
    std::optional<int> m_focusRequest;
    DrillObserver* m_observer = nullptr;
};
