/*
 * Ties an exercise to the result dialog and the history. markStart stores the formatted start
 * time. finish passes it, together with the time used, the exercise name and a summary line, to a
 * FrmResult on the stack that runs modally. showHistory opens the history for the current exercise
 * name.
 */
#include "ResultReporter.h"

#include "FrmResult.h"
#include "Scores.h"
#include "TesselContext.h"
#include "frmHistory.h"

ResultReporter::ResultReporter(TesselContext& context)
    : m_context(context) {}

void ResultReporter::markStart() {
    markStart(QDateTime::currentDateTime());
}

void ResultReporter::markStart(const QDateTime& when) {
    m_startTime = Scores::startTimeText(when);
}

void ResultReporter::finish(QWidget* parent, double minutes, int typed, int correct,
                            bool leadingBlank) {
    // m_startTime is whatever the last markStart set and is never cleared, so two finishes after
    // one start report the same start time.
    FrmResult result(m_context, parent);
    result.setHandOff(m_startTime, Scores::formatMinutes(minutes), m_context.exerciseName,
                      Scores::summaryLine(minutes, typed, correct, leadingBlank));
    m_context.runModal(result);
}

void ResultReporter::showHistory(QWidget* parent) {
    frmHistory history(m_context, parent);
    history.setFrmName(m_context.exerciseName);
    m_context.runModal(history);
}
