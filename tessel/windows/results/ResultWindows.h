#pragma once

#include "logic/results/ResultReporter.h"

class QWidget;
class TesselContext;

// The windows of every exercise that reports a result: the run is stored
// first (ResultReporter), then the result window shows it modally; a row that
// could not be stored is reported. The history window lists the exercise's
// earlier results ("成绩").
class ResultWindows {
public:
    explicit ResultWindows(TesselContext& context);

    void markStart() { m_reporter.markStart(); }
    ResultReporter& reporter() { return m_reporter; }

    // See ResultReporter::finish; returns once the result window is closed.
    ResultReporter::Finished finish(QWidget* parent, double minutes, int typed, int correct,
                                    bool leadingBlank = true);

    void showHistory(QWidget* parent);

    // The message when a result could not be kept, and when the earlier
    // results could not be read, with the reason ResultStore gives.
    static QString notStoredMessage(const QString& reason);
    static QString notReadMessage(const QString& reason);

private:
    TesselContext& m_context;
    ResultReporter m_reporter;
};
