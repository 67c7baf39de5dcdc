#include "logic/classroom/ClassroomSync.h"

#include "logic/classroom/Uploader.h"

namespace Classroom {

ClassroomSync::ClassroomSync(QString outboxPath, QString conninfo, QObject* parent)
    : QObject(parent)
    , m_outboxPath(std::move(outboxPath))
    , m_conninfo(std::move(conninfo))
    , m_worker(new QObject) {
    m_thread.setObjectName(QStringLiteral("classroom-upload"));
    m_worker->moveToThread(&m_thread);
    m_thread.start(QThread::LowPriority);
}

ClassroomSync::~ClassroomSync() {
    m_stop = true;
    m_thread.quit();
    m_thread.wait();
    // The thread has ended, so nothing runs in the worker any more; a
    // deleteLater posted to the ended thread would never be carried out.
    delete m_worker;
}

void ClassroomSync::requestUpload() {
    if (m_queued.exchange(true))
        return; // a run is queued and will see the newest rows
    QMetaObject::invokeMethod(
        m_worker, [this] { runOnce(); }, Qt::QueuedConnection);
}

void ClassroomSync::runOnce() {
    m_queued = false;
    if (m_stop)
        return;
    Q_EMIT stateChanged(State::Sending, QString());
    const UploadOutcome outcome = uploadPending(m_outboxPath, m_conninfo, &m_stop);
    if (outcome.problem || outcome.waiting > 0)
        Q_EMIT stateChanged(State::Waiting, outcome.problem.message);
    else if (!outcome.refused.isEmpty())
        Q_EMIT stateChanged(State::SetAside, refusedText(outcome.refused));
    else
        Q_EMIT stateChanged(State::Sent, QString());
    Q_EMIT finished(outcome.sent, outcome.waiting);
}

QString ClassroomSync::hint(State state, const QString& reason) {
    switch (state) {
    case State::Sending:
        return QStringLiteral("正在把成绩送往班级服务器……");
    case State::Sent:
        return QStringLiteral("成绩已送到班级服务器。");
    case State::Waiting:
        return reason + QStringLiteral("成绩已保存在本机，以后会自动补送。");
    case State::SetAside:
        return reason;
    }
    return QString();
}

QString ClassroomSync::refusedText(const QStringList& reasons) {
    QStringList distinct = reasons;
    distinct.removeDuplicates();
    return QStringLiteral("班级服务器拒收了 %1 条成绩（%2），这些成绩只留在本机，不再送出；"
                          "其余的成绩已送到。")
        .arg(reasons.size())
        .arg(distinct.join(QStringLiteral("；")));
}

} // namespace Classroom
