#pragma once

#include "logic/codebook/CodeBookTransfer.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <memory>
#include <optional>
#include <vector>

class QSemaphore;
class QThread;

// An import of the batch tool, run on a thread of its own so that the window
// stays responsive while a large file goes in: the thread opens its own
// connection to the code-book file and runs CodeBookTransfer::importLines
// (one transaction). It reports progress now and then, and a cancel makes it
// roll back: the book is then as it was. Destroying the job cancels it and
// waits for the thread.
class CodeBookImportJob : public QObject {
    Q_OBJECT
public:
    struct Outcome {
        std::optional<CodeBookTransfer::ImportResult> result; // cancelled() inside, or nullopt
        QString error;                                        // when result is nullopt
    };

    CodeBookImportJob(QString databasePath, QString table, QString ruleName,
                      std::vector<CodeBookTransfer::FileLine> lines,
                      CodeBookTransfer::ImportMode mode, QObject* parent = nullptr);
    ~CodeBookImportJob() override;

    void start();
    void cancel();
    bool running() const { return m_running; }

    // Test hook: when set, the thread waits for one permit of the semaphore
    // before it touches the book, so that a test can act while it runs.
    static void holdThreadsForTests(QSemaphore* gate);

Q_SIGNALS:
    // Lines done of all lines, delivered in the job's thread (the window's).
    void progress(int done, int total);
    void finished(const CodeBookImportJob::Outcome& outcome);

private:
    Outcome run();

    QString m_databasePath;
    QString m_table;
    QString m_ruleName;
    std::vector<CodeBookTransfer::FileLine> m_lines;
    CodeBookTransfer::ImportMode m_mode;
    std::unique_ptr<QThread> m_thread;
    std::atomic<bool> m_cancel{false};
    bool m_running = false;
};
