/*
 * Handles the end of a drill and the history view. The reporter stores and summarises the run. A
 * warning appears when storing failed, and the result window is then shown modally. Only a stored
 * row is passed to the classroom hook. The history window is opened the same modal way and is
 * limited to the current exercise name.
 */
#include "ResultWindows.h"

#include "ClassroomHook.h"
#include "FrmResult.h"
#include "TesselContext.h"
#include "frmHistory.h"

ResultWindows::ResultWindows(TesselContext& context)
    : m_context(context)
    , m_reporter(context) {}

QString ResultWindows::notStoredMessage(const QString& error) {
    return QStringLiteral("成绩未能保存：") + error;
}

ResultReporter::Finished ResultWindows::finish(QWidget* parent, double minutes, int typed,
                                               int correct, bool leadingBlank) {
    const ResultReporter::Finished run = m_reporter.finish(minutes, typed, correct, leadingBlank);
    if (!run.stored) {
        // The learner must know when a result could not be kept.
        m_context.dialogs().message(parent, notStoredMessage(run.error), TesselContext::title(),
                                    DialogService::Icon::Warning);
    }
    FrmResult result(parent);
    result.showResult(run.row, run.summary);
    if (run.stored) // a copy for the class server, when this account has one
        ClassroomHook::resultStored(m_context.appFolder, run.row, &result);
    // runModal blocks until the window closes unless a test has replaced the runner; the Finished
    // value is returned in either case.
    m_context.runModal(result);
    return run;
}

void ResultWindows::showHistory(QWidget* parent) {
    frmHistory history(m_context, parent);
    history.setFrmName(m_context.exerciseName);
    m_context.runModal(history);
}
