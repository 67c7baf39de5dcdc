#include "windows/results/ResultWindows.h"

#include "windows/app/HelpBook.h"
#include "windows/app/TesselContext.h"
#include "windows/classroom/ClassroomHook.h"
#include "windows/results/HistoryWindow.h"
#include "windows/results/ResultDialog.h"

ResultWindows::ResultWindows(TesselContext& context)
    : m_context(context)
    , m_reporter(context) {}

QString ResultWindows::notStoredMessage(const QString& reason) {
    return QStringLiteral("成绩未能保存：") + reason;
}

QString ResultWindows::notReadMessage(const QString& reason) {
    return QStringLiteral("历史成绩未能读出：") + reason;
}

ResultReporter::Finished ResultWindows::finish(QWidget* parent, double minutes, int typed,
                                               int correct, bool leadingBlank) {
    const ResultReporter::Finished run = m_reporter.finish(minutes, typed, correct, leadingBlank);
    if (!run.stored) {
        // The learner must know when a result could not be kept.
        m_context.dialogs().message(parent, notStoredMessage(run.error), TesselContext::title(),
                                    DialogService::Icon::Warning);
    }
    ResultDialog result(parent);
    HelpBook::offerOnF1(m_context, result);
    result.showResult(run.row, run.summary);
    if (run.stored) // a copy for the class server, when this account has one
        ClassroomHook::resultStored(m_context.appFolder, run.row, &result);
    m_context.runModal(result);
    return run;
}

void ResultWindows::showHistory(QWidget* parent) {
    HistoryWindow history(m_context, parent);
    HelpBook::offerOnF1(m_context, history);
    history.setFrmName(m_context.exerciseName);
    m_context.runModal(history);
}
