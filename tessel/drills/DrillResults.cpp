/*
 * Passes a drill's run to the program's scoring and result windows. markStart and showHistory go
 * straight to the owned ResultReporter. finish first updates the scores in the context, then hands
 * the counts to the reporter with the stored parent window.
 */
#include "DrillResults.h"

#include "ResultReporter.h"
#include "Scores.h"
#include "TesselContext.h"

ReportedDrillResults::ReportedDrillResults(TesselContext& context, QWidget* parent)
    : m_context(context)
    , m_parent(parent)
    , m_reporter(std::make_unique<ResultReporter>(context)) {}

ReportedDrillResults::~ReportedDrillResults() = default;

void ReportedDrillResults::markStart() {
    m_reporter->markStart();
}

void ReportedDrillResults::finish(int correct, int total, double minutes) {
    // The reporter takes its counts in the order minutes, total, correct, which differs from this
    // method's order of correct, total, minutes.
    Scores::ComputeScores(m_context, correct, total, minutes);
    // The drills write every count of the summary line with a blank before it.
    m_reporter->finish(m_parent, minutes, total, correct, true);
}

void ReportedDrillResults::showHistory() {
    m_reporter->showHistory(m_parent);
}
