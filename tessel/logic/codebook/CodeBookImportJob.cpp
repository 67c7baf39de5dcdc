/*
 * Runs a code-book import on a worker QThread. start() creates the thread, which first waits on
 * the test gate if one is set, then calls run() and posts the outcome back to the job's own
 * thread. run() opens a separate Database connection from the path and hands importLines a
 * progress callback. That callback posts progress signals and returns false once cancel() has set
 * m_cancel, so the import stops at its next check. m_running is set in start() and cleared only in
 * the queued finishing call.
 */
#include "logic/codebook/CodeBookImportJob.h"

#include "platform/Database.h"

#include <QSemaphore>
#include <QThread>

namespace {
// Atomic so the worker can read it without a lock; null means no waiting.
std::atomic<QSemaphore*> s_gate{nullptr};
} // namespace

CodeBookImportJob::CodeBookImportJob(QString databasePath, QString table, QString ruleName,
                                     std::vector<CodeBookTransfer::FileLine> lines,
                                     CodeBookTransfer::ImportMode mode, QObject* parent)
    : QObject(parent)
    , m_databasePath(std::move(databasePath))
    , m_table(std::move(table))
    , m_ruleName(std::move(ruleName))
    , m_lines(std::move(lines))
    , m_mode(mode) {}

CodeBookImportJob::~CodeBookImportJob() {
    // Cancelling before the wait makes the worker roll back at its next progress check instead of
    // finishing the whole file.
    cancel();
    if (m_thread)
        m_thread->wait();
}

void CodeBookImportJob::holdThreadsForTests(QSemaphore* gate) {
    s_gate = gate;
}

void CodeBookImportJob::start() {
    // A second start while one is running is ignored.
    if (m_running)
        return;
    m_running = true;
    m_cancel = false;
    m_thread.reset(QThread::create([this] {
        if (QSemaphore* gate = s_gate.load())
            gate->acquire();
        Outcome outcome = run();
        // Back in the job's thread: the outcome, once the thread is done.
        QMetaObject::invokeMethod(
            this,
            [this, outcome = std::move(outcome)] {
                // This queued call runs after run() has returned, but the thread may not have
                // ended yet; waiting here ensures it has ended before finished is emitted.
                m_thread->wait();
                m_running = false;
                Q_EMIT finished(outcome);
            },
            Qt::QueuedConnection);
    }));
    m_thread->setObjectName(QStringLiteral("codebook-import"));
    m_thread->start();
}

void CodeBookImportJob::cancel() {
    m_cancel = true;
}

CodeBookImportJob::Outcome CodeBookImportJob::run() {
    Outcome outcome;
    auto db = Database::open(m_databasePath, &outcome.error);
    if (!db)
        return outcome;
    int lastPercent = -1;
    outcome.result = CodeBookTransfer::importLines(
        *db, m_table, m_ruleName, m_lines, m_mode, &outcome.error,
        [this, &lastPercent](qsizetype done, qsizetype total) {
            // At most a hundred steps for the window to show.
            const int percent = total > 0 ? int(done * 100 / total) : 100;
            if (percent != lastPercent) {
                lastPercent = percent;
                QMetaObject::invokeMethod(
                    this,
                    [this, done = int(done), total = int(total)] { Q_EMIT progress(done, total); },
                    Qt::QueuedConnection);
            }
            // Returning false makes importLines roll back and report a cancel.
            return !m_cancel.load();
        });
    return outcome;
}
