#include "ResultWindows.h"

#include "FrmResult.h"
#include "HelpBook.h"
#include "TesselContext.h"
#include "frmHistory.h"

ResultWindows::ResultWindows(TesselContext& context)
    : m_context(context)
    , m_reporter(context) {}

QString ResultWindows::notStoredMessage(const QString& reason) {
    return QStringLiteral("成绩未能保存：") + reason + QStringLiteral("。");
}

QString ResultWindows::notReadMessage(const QString& reason) {
    return QStringLiteral("历史成绩未能读出：") + reason + QStringLiteral("。");
}

ResultReporter::Finished ResultWindows::finish(QWidget* parent, double minutes, int typed,
                                               int correct, bool leadingBlank) {
    const ResultReporter::Finished run = m_reporter.finish(minutes, typed, correct, leadingBlank);
    if (!run.stored) {
        // The learner must know when a result could not be kept: the reason
        // in words, the database's own text in the log.
        qWarning("resultDB.dat: the result was not stored: %s", qPrintable(run.error));
        m_context.dialogs().message(parent, notStoredMessage(run.reason), TesselContext::title(),
                                    DialogService::Icon::Warning);
    }
    FrmResult result(parent);
    HelpBook::offerOnF1(m_context, result);
    result.showResult(run.row, run.summary);
    m_context.runModal(result);
    return run;
}

void ResultWindows::showHistory(QWidget* parent) {
    frmHistory history(m_context, parent);
    HelpBook::offerOnF1(m_context, history);
    history.setFrmName(m_context.exerciseName);
    m_context.runModal(history);
}
