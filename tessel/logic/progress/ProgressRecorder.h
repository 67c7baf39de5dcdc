#pragma once

#include "logic/drills/DrillObserver.h"
#include "logic/progress/ProgressStore.h"

#include "platform/Clock.h"

#include <functional>
#include <optional>
#include <vector>

// Keeps the per-item record of drill runs: every judged target with the time
// it took, written to "progress.db" a page at a time (and at pause and end),
// so judging itself never waits for the disk. Pages that cannot be written (a
// full disk) stay in memory and are written with the next page or at the
// end; the learner is told once, through StoreNotices. The run and its result
// do not depend on the record.
class ProgressRecorder final : public DrillObserver {
public:
    // `now` gives the wall-clock time of a judgement (tests fix it).
    ProgressRecorder(QString appFolder, Clock& clock,
                     std::function<QDateTime()> now = &QDateTime::currentDateTime);
    ~ProgressRecorder() override;

    void runStarted(const QString& exercise) override;
    void judged(const QString& target, const QString& code, bool right, bool lastOfPage) override;
    void paused(bool on) override;
    void runEnded() override;

    // Writes what is waiting; false when the record could not take it (what
    // waits is kept).
    bool flush();
    // Judgements not yet written.
    size_t pending() const { return m_pending.size(); }
    QString lastError() const { return m_error; }

private:
    QString m_appFolder;
    Clock& m_clock;
    std::function<QDateTime()> m_now;
    std::optional<Database> m_db;
    bool m_told = false; // the learner knows the record is not being written
    QString m_error;
    QString m_exercise;
    qint64 m_since = 0;     // clock reading the next gap is measured from
    qint64 m_pausedAt = -1; // clock reading at pause, -1 when not paused
    std::vector<ItemRecord> m_pending;
};
