/*
 * Stores a finished run through the reporter, warns when it could not be stored, then shows the
 * result dialog modally and returns the reporter's outcome. A stored row goes to the classroom
 * hook either at once or later, when the store's notice reports that row written. The history
 * window gets the exercise name and runs modally. Both windows get F1 help before they open.
 */
#include "windows/results/ResultWindows.h"

#include "logic/results/StoreNotices.h"
#include "windows/app/HelpBook.h"
#include "windows/app/TesselContext.h"
#include "windows/classroom/ClassroomHook.h"
#include "windows/results/HistoryWindow.h"
#include "windows/results/ResultDialog.h"

#include <QApplication>

#include <memory>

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
    // A copy for the class server, when this account has one, once the row
    // is in "resultDB.dat": now, or when the store's writer has put it there
    // (another program held the file).
    if (run.stored && ResultStore::waiting(m_context.appFolder) == 0) {
        ClassroomHook::resultStored(m_context.appFolder, run.row, &result);
    } else if (run.stored) {
        // The connection lives in a shared_ptr captured by the lambda, so the lambda can
        // disconnect itself after its first match. The qApp context keeps it alive after the
        // dialog is destroyed when finish returns.
        auto written = std::make_shared<QMetaObject::Connection>();
        *written = QObject::connect(&StoreNotices::instance(), &StoreNotices::resultWritten, qApp,
                                    [written, folder = m_context.appFolder, row = run.row](
                                        const QString& writtenFolder, const ResultRow& stored) {
                                        // Notices for another folder or another row are ignored,
                                        // so only this run's row reaches the hook.
                                        if (writtenFolder != folder || stored != row)
                                            return;
                                        QObject::disconnect(*written);
                                        // No parent is passed because the result dialog may
                                        // already be gone.
                                        ClassroomHook::resultStored(folder, row, nullptr);
                                    });
    }
    // Blocks until the dialog closes, so the caller gets the run only after the learner dismisses
    // it.
    m_context.runModal(result);
    return run;
}

void ResultWindows::showHistory(QWidget* parent) {
    HistoryWindow history(m_context, parent);
    HelpBook::offerOnF1(m_context, history);
    history.setFrmName(m_context.exerciseName);
    m_context.runModal(history);
}
