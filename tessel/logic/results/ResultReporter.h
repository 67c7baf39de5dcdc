#pragma once

#include "logic/results/ResultStore.h"

#include <QDateTime>
#include <QString>

class TesselState;

// The storing half of what every exercise that reports a result does:
//   markStart()   when the learner presses Start (records the start time);
//   finish(...)   when the exercise ends with something typed: the scores are
//                 already in the state (ComputeScores or the exercise's own
//                 formulas); appends exactly one row to "resultDB.dat" and
//                 says what the result window is to show.
// ResultWindows then shows the stored result.
class ResultReporter {
public:
    // A finished run: the row as stored (or as it would have been) and the
    // summary line of the result window.
    struct Finished {
        ResultRow row;
        QString summary;
        bool stored = false;
        QString error; // why the row could not be stored, in words for the learner
    };

    explicit ResultReporter(TesselState& state);

    void markStart();
    void markStart(const QDateTime& when);
    QString startTime() const { return m_startTime; }

    // minutes: the time used; typed/correct: the counts of the summary line
    // (the drills put a blank before each count, the article test does not).
    Finished finish(double minutes, int typed, int correct, bool leadingBlank = true);

private:
    TesselState& m_state;
    QString m_startTime;
};
