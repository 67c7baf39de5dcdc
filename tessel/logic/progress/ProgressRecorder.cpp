#include "logic/progress/ProgressRecorder.h"

#include "logic/results/StoreNotices.h"

ProgressRecorder::ProgressRecorder(QString appFolder, Clock& clock, std::function<QDateTime()> now)
    : m_appFolder(std::move(appFolder))
    , m_clock(clock)
    , m_now(std::move(now)) {}

ProgressRecorder::~ProgressRecorder() {
    flush();
}

void ProgressRecorder::runStarted(const QString& exercise) {
    flush();
    m_exercise = exercise;
    m_since = m_clock.milliseconds();
    m_pausedAt = -1;
}

void ProgressRecorder::judged(const QString& target, const QString& code, bool right,
                              bool lastOfPage) {
    const qint64 now = m_clock.milliseconds();
    ItemRecord row;
    row.exercise = m_exercise;
    row.target = target;
    row.code = code;
    row.right = right;
    row.gapMs = std::max<qint64>(0, now - m_since);
    row.judgedAt = m_now();
    m_pending.push_back(std::move(row));
    m_since = now;
    if (lastOfPage)
        flush();
}

void ProgressRecorder::paused(bool on) {
    const qint64 now = m_clock.milliseconds();
    if (on) {
        m_pausedAt = now;
        // A paused run may be the last thing the learner does: keep its page.
        flush();
    } else if (m_pausedAt >= 0) {
        m_since += now - m_pausedAt;
        m_pausedAt = -1;
    }
}

void ProgressRecorder::runEnded() {
    flush();
}

bool ProgressRecorder::flush() {
    if (m_pending.empty())
        return true;
    if (!m_db)
        m_db = ProgressStore::open(m_appFolder, &m_error);
    if (m_db && ProgressStore::append(*m_db, m_pending, &m_error)) {
        m_pending.clear();
        return true;
    }
    // The pages stay here and go with the next page or at the end; the file
    // is opened afresh then (it may have been replaced or repaired).
    m_db.reset();
    if (!m_told) {
        m_told = true;
        StoreNotices::instance().postNotice(
            m_appFolder, QStringLiteral("字词练习记录未能保存：%1。已练的记录先留在内存里，"
                                        "练到下一页和练习结束时会再试。")
                             .arg(m_error));
    }
    return false;
}
