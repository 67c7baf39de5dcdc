#pragma once

class QWidget;
class TesselContext;
class ResultReporter;

#include <memory>

// Where a drill hands its run: the start time when the learner presses Start,
// the counts and minutes of a finished run (scores, result window, stored
// row), and the history button.
class DrillResults {
public:
    virtual ~DrillResults() = default;
    virtual void markStart() = 0;
    // ComputeScores with the counts, then the result window shown modally.
    virtual void finish(int correct, int total, double minutes) = 0;
    virtual void showHistory() = 0;
};

// The program's scoring and result windows (Scores, ResultReporter).
class ReportedDrillResults final : public DrillResults {
public:
    ReportedDrillResults(TesselContext& context, QWidget* parent);
    ~ReportedDrillResults() override;

    void markStart() override;
    void finish(int correct, int total, double minutes) override;
    void showHistory() override;

private:
    TesselContext& m_context;
    QWidget* m_parent;
    std::unique_ptr<ResultReporter> m_reporter;
};
