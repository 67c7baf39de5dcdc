#pragma once

#include <QString>

// What a drill run asks of the window that shows it: the start time when the
// learner presses Start, the counts and minutes of a finished run (scores,
// stored row, result window), the history button, the exit question and the
// end sound. The window answers with dialogs and sounds; tests record.
class DrillOwner {
public:
    virtual ~DrillOwner() = default;
    virtual void markStart() = 0;
    // ComputeScores with the counts and the time used in whole countdown
    // ticks (seconds), then the result stored and shown.
    virtual void finish(int correct, int total, int seconds) = 0;
    virtual void showHistory() = 0;
    // Closing a run that has judged something: "确信要退出本练习？". True to
    // leave.
    virtual bool confirmExit() = 0;
    virtual void playSound(const QString& name) = 0;
};
