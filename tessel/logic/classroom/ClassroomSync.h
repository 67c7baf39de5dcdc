#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QThread>

#include <atomic>

namespace Classroom {

// Sends the outbox to the class server on a thread of its own, so that the
// learner never waits for the network. Requests made while a run is under
// way are folded into one more run. Destroying it asks a run to stop after
// its current batch and waits for that (a connection attempt gives up after
// a few seconds).
class ClassroomSync : public QObject {
    Q_OBJECT
public:
    enum class State {
        Sending,  // a run has started
        Sent,     // nothing waits any more
        Waiting,  // rows wait; the text says why
        SetAside, // the server refused rows, which stay here; the text says why
    };
    Q_ENUM(State)

    ClassroomSync(QString outboxPath, QString conninfo, QObject* parent = nullptr);
    ~ClassroomSync() override;

    void requestUpload();
    QString outboxPath() const { return m_outboxPath; }

    // A short text for the learner about a state.
    static QString hint(State state, const QString& reason = QString());
    // What the learner reads about rows the server refused, with the reasons.
    static QString refusedText(const QStringList& reasons);

Q_SIGNALS:
    // From the upload thread, delivered in the receiver's thread. `reason` is
    // the problem's message when rows wait.
    void stateChanged(Classroom::ClassroomSync::State state, const QString& reason);
    // After each run.
    void finished(int sent, int waiting);

private:
    void runOnce();

    QString m_outboxPath;
    QString m_conninfo;
    QThread m_thread;
    QObject* m_worker; // lives in m_thread; deleted once the thread has ended
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_queued{false};
};

} // namespace Classroom
