#pragma once

#include <QDateTime>
#include <QString>

class QWidget;
class TesselContext;

// What every exercise that reports a result does, in one place:
//   markStart()   when the learner presses Start (records the start time);
//   finish(...)   when the exercise ends with something typed: the scores are
//                 already in the context (ComputeScores or the exercise's own
//                 formulas); shows the result window modally, which appends
//                 exactly one row to "resultDB.dat" before it returns;
//   showHistory() for the exercise window's "成绩" button.
class ResultReporter {
public:
    explicit ResultReporter(TesselContext& context);

    void markStart();
    void markStart(const QDateTime& when);
    QString startTime() const { return m_startTime; }

    // minutes: the time used; typed/correct: the counts of the summary line.
    void finish(QWidget* parent, double minutes, int typed, int correct, bool leadingBlank = true);

    void showHistory(QWidget* parent);

private:
    TesselContext& m_context;
    QString m_startTime;
};
