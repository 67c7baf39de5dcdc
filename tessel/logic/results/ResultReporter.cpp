/*
 * Stores one result row per finished run and builds the result window's summary line. `markStart`
 * must run first, since `finish` reads the start time it saved together with the scores already in
 * the state.
 */
#include "logic/results/ResultReporter.h"

#include "logic/app/TesselState.h"
#include "logic/results/Scores.h"

ResultReporter::ResultReporter(TesselState& state)
    : m_state(state) {}

void ResultReporter::markStart() {
    markStart(QDateTime::currentDateTime());
}

void ResultReporter::markStart(const QDateTime& when) {
    m_startTime = Scores::startTimeText(when);
}

ResultReporter::Finished ResultReporter::finish(double minutes, int typed, int correct,
                                                bool leadingBlank) {
    // The row is returned even when it is not stored; `stored` is false and `error` says why when
    // ResultStore refuses it.
    Finished run;
    run.row = {m_state.exerciseName,
               m_startTime,
               Scores::formatMinutes(minutes),
               Scores::formatPercent(m_state.correctness),
               Scores::formatWhole(m_state.typingSpeed),
               Scores::formatWhole(m_state.effectiveSpeed)};
    run.summary = Scores::summaryLine(minutes, typed, correct, leadingBlank);
    run.stored = ResultStore::append(m_state.appFolder, run.row, &run.error);
    return run;
}
