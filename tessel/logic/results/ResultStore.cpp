#include "logic/results/ResultStore.h"

#include "logic/results/StoreNotices.h"

#include "platform/Database.h"
#include "platform/Recordset.h"

#include <QCoreApplication>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>

namespace ResultStore {

QString fileName(const QString& appFolder) {
    return appFolder + QStringLiteral("resultDB.dat");
}

namespace {

Database::OpenOptions interactive() {
    Database::OpenOptions options;
    options.busyTimeoutMs = Database::kInteractiveBusyTimeoutMs;
    return options;
}

const QString kColumns =
    QStringLiteral("frmName, startTime, userTime, correctness, typeSpeed, validity");

// The learner reads what went wrong in words; the database's own text
// (SQLite's, in English) goes to the log.
void reportFailure(const char* what, const QString& path, Database::Failure failure,
                   const QString& technical, QString* error) {
    qWarning("%s: %s: %s", qPrintable(path), what, qPrintable(technical));
    if (error)
        *error = Database::failureText(failure, path);
}

// Appends rows in one transaction; false with the failure and SQLite's text.
bool insertRows(const QString& path, const std::vector<ResultRow>& rows, int busyTimeoutMs,
                Database::Failure* failure, QString* technical) {
    Database::OpenOptions options;
    options.busyTimeoutMs = busyTimeoutMs;
    auto db = Database::open(path, options, failure, technical);
    if (!db)
        return false;
    const QString sql =
        QStringLiteral("INSERT INTO resultTable(%1) VALUES (?, ?, ?, ?, ?, ?)").arg(kColumns);
    // One row outside a transaction: SQLite commits (and syncs) before exec
    // returns.
    if (rows.size() == 1)
        return db->execute(sql,
                           {rows[0].frmName, rows[0].startTime, rows[0].userTime,
                            rows[0].correctness, rows[0].typeSpeed, rows[0].validity},
                           technical, failure);
    if (!db->transaction()) {
        *failure = Database::failureOf(db->connection().lastError());
        *technical = db->connection().lastError().text();
        return false;
    }
    for (const ResultRow& row : rows) {
        if (!db->execute(sql,
                         {row.frmName, row.startTime, row.userTime, row.correctness, row.typeSpeed,
                          row.validity},
                         technical, failure)) {
            db->rollback();
            return false;
        }
    }
    if (!db->commit(technical)) {
        *failure = Database::failureOf(db->connection().lastError());
        db->rollback();
        return false;
    }
    return true;
}

// A failure that passes: another program's lock, a disk that fills up.
bool worthWaitingFor(Database::Failure failure) {
    return failure == Database::Failure::InUse || failure == Database::Failure::Full;
}

// The rows that could not be appended at once, and the thread that appends
// them when the file lets it. One for the program: rows of every data folder
// queue here in the order they came.
class ResultWriter {
public:
    static ResultWriter& instance() {
        // Never destroyed: its thread may still wait when the program ends.
        static ResultWriter* writer = new ResultWriter;
        return *writer;
    }

    int waiting(const QString& appFolder) {
        const std::lock_guard lock(m_mutex);
        return int(std::count_if(m_rows.begin(), m_rows.end(),
                                 [&](const Kept& k) { return k.appFolder == appFolder; }));
    }

    void keep(const QString& appFolder, const ResultRow& row) {
        {
            const std::lock_guard lock(m_mutex);
            m_rows.push_back({appFolder, row});
            if (!m_thread.joinable()) {
                m_thread = std::thread([this] { run(); });
                // At the end of the program: one more try, then the text file.
                if (QCoreApplication::instance())
                    QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit,
                                     [this] { stop(kLastTryMs); });
            }
        }
        m_wake.notify_all();
    }

    bool flush(int waitMs) {
        std::unique_lock lock(m_mutex);
        m_hurry = true;
        m_wake.notify_all();
        const bool done = m_idle.wait_for(lock, std::chrono::milliseconds(waitMs),
                                          [this] { return m_rows.empty(); });
        m_hurry = false;
        return done;
    }

    void setPatience(int ms) {
        const std::lock_guard lock(m_mutex);
        m_patienceMs = ms;
    }

private:
    struct Kept {
        QString appFolder;
        ResultRow row;
    };
    static constexpr int kPatienceMs = 60'000;
    static constexpr int kLastTryMs = 20'000;
    // Between two tries, after the busy wait of the last one (doubled after
    // each failure, up to 16 s).
    static constexpr int kPauseMs = 1'000;

    ResultWriter() = default;

    void run() {
        std::unique_lock lock(m_mutex);
        while (!m_stopping) {
            if (m_rows.empty()) {
                m_since.reset();
                m_told = false;
                m_idle.notify_all();
                m_wake.wait(lock);
                continue;
            }
            // Every row of the first data folder, in order.
            const QString folder = m_rows.front().appFolder;
            std::vector<ResultRow> rows;
            for (const Kept& k : m_rows) {
                if (k.appFolder == folder)
                    rows.push_back(k.row);
            }
            // A long wait for another program's lock, but not longer than
            // the learner's patience.
            const int busyMs = std::clamp(m_patienceMs, 10, Database::kBusyTimeoutMs);
            lock.unlock();
            const QString path = fileName(folder);
            Database::Failure failure = Database::Failure::None;
            QString technical;
            const bool stored = insertRows(path, rows, busyMs, &failure, &technical);
            lock.lock();
            if (stored) {
                // Exactly the rows just stored: more of the folder may have
                // come meanwhile, behind them.
                size_t left = rows.size();
                m_rows.erase(std::remove_if(m_rows.begin(), m_rows.end(),
                                            [&](const Kept& k) {
                                                if (left == 0 || k.appFolder != folder)
                                                    return false;
                                                --left;
                                                return true;
                                            }),
                             m_rows.end());
                m_since.reset();
                m_failures = 0;
                for (const ResultRow& row : rows)
                    StoreNotices::instance().postResultWritten(folder, row);
                continue;
            }
            // The rows of other data folders (tests use several) go first
            // next time; this folder's keep their order.
            std::stable_partition(m_rows.begin(), m_rows.end(),
                                  [&](const Kept& k) { return k.appFolder != folder; });
            qWarning("%s: the kept results were not stored yet: %s", qPrintable(path),
                     qPrintable(technical));
            if (!m_since)
                m_since = std::chrono::steady_clock::now();
            const auto waited = std::chrono::steady_clock::now() - *m_since;
            if (!m_told &&
                (!worthWaitingFor(failure) || waited >= std::chrono::milliseconds(m_patienceMs))) {
                m_told = true;
                StoreNotices::instance().postNotice(
                    folder, QStringLiteral("成绩暂时未能保存：%1。这次的成绩没有丢失：程序会在后台"
                                           "继续保存，退出前也会再试。")
                                .arg(Database::failureText(failure, path)));
            }
            // Longer and longer pauses while it fails, up to 16 seconds.
            m_failures = std::min(m_failures + 1, 5);
            if (!m_hurry)
                m_wake.wait_for(lock, std::chrono::milliseconds(kPauseMs << (m_failures - 1)));
        }
    }

    // Stops the thread after one more try of what is kept; rows that still
    // cannot be stored go to the text file beside the results.
    void stop(int waitMs) {
        flush(waitMs);
        {
            const std::lock_guard lock(m_mutex);
            m_stopping = true;
        }
        m_wake.notify_all();
        if (m_thread.joinable())
            m_thread.join();
        const std::lock_guard lock(m_mutex);
        for (const Kept& k : m_rows)
            saveAsText(k);
        m_rows.clear();
    }

    static void saveAsText(const Kept& k) {
        QFile file(unsavedFileName(k.appFolder));
        const ResultRow& r = k.row;
        const QString line =
            QStringList{r.frmName, r.startTime, r.userTime, r.correctness, r.typeSpeed, r.validity}
                .join(QLatin1Char('\t')) +
            QLatin1Char('\n');
        if (!file.open(QIODevice::Append) || file.write(line.toUtf8()) < 0)
            qWarning("a result was lost: %s", qPrintable(line));
    }

    std::mutex m_mutex;
    std::condition_variable m_wake; // rows came, a flush, the end
    std::condition_variable m_idle; // every kept row is stored
    std::deque<Kept> m_rows;
    std::thread m_thread;
    std::optional<std::chrono::steady_clock::time_point> m_since; // first failed try
    int m_patienceMs = kPatienceMs;
    int m_failures = 0; // tries that failed in a row
    bool m_told = false;
    bool m_hurry = false;
    bool m_stopping = false;
};

} // namespace

bool append(const QString& appFolder, const ResultRow& row, QString* error) {
    ResultWriter& writer = ResultWriter::instance();
    // Behind rows that wait already, so that the file keeps the runs' order.
    if (writer.waiting(appFolder) > 0) {
        writer.keep(appFolder, row);
        return true;
    }
    const QString path = fileName(appFolder);
    Database::Failure failure = Database::Failure::None;
    QString technical;
    if (insertRows(path, {row}, Database::kInteractiveBusyTimeoutMs, &failure, &technical))
        return true;
    if (worthWaitingFor(failure)) {
        qWarning("%s: the result waits for the file: %s", qPrintable(path), qPrintable(technical));
        writer.keep(appFolder, row);
        return true;
    }
    reportFailure("the result was not stored", path, failure, technical, error);
    return false;
}

int waiting(const QString& appFolder) {
    return ResultWriter::instance().waiting(appFolder);
}

bool flushWaiting(int waitMs) {
    return ResultWriter::instance().flush(waitMs);
}

QString unsavedFileName(const QString& appFolder) {
    return appFolder + QStringLiteral("未保存的成绩.txt");
}

void setPatienceForTests(int ms) {
    ResultWriter::instance().setPatience(ms);
}

std::optional<std::vector<ResultRow>> history(const QString& appFolder, const QString& frmName,
                                              QString* error) {
    const QString path = fileName(appFolder);
    Database::Failure failure = Database::Failure::None;
    QString technical;
    auto db = Database::open(path, interactive(), &failure, &technical);
    if (!db) {
        reportFailure("the history was not read", path, failure, technical, error);
        return std::nullopt;
    }
    auto rs = db->query(QStringLiteral("SELECT id, startTime, userTime, typeSpeed, correctness, "
                                       "validity FROM resultTable WHERE frmName = ? ORDER BY id"),
                        {frmName}, &technical);
    if (!rs) {
        reportFailure("the history was not read", path, Database::Failure::Other, technical, error);
        return std::nullopt;
    }
    std::vector<ResultRow> rows;
    for (rs->moveFirst(); !rs->isEof(); rs->moveNext()) {
        rows.push_back({frmName, rs->value(QStringLiteral("startTime")).toString(),
                        rs->value(QStringLiteral("userTime")).toString(),
                        rs->value(QStringLiteral("correctness")).toString(),
                        rs->value(QStringLiteral("typeSpeed")).toString(),
                        rs->value(QStringLiteral("validity")).toString()});
    }
    return rows;
}

std::optional<int> copyReadableRows(const QString& damagedPath, const QString& freshPath,
                                    QString* error) {
    auto fresh = Database::open(freshPath, error);
    if (!fresh)
        return std::nullopt;
    // A file whose first page is gone cannot be opened at all: nothing to copy.
    auto damaged = Database::open(damagedPath);
    if (!damaged)
        return 0;

    std::vector<QVariantList> rows;
    qint64 lastId = 0;
    auto take = [&](QSqlQuery& query) {
        QVariantList row;
        for (int i = 0; i < 7; ++i)
            row << query.value(i);
        lastId = query.value(0).toLongLong();
        rows.push_back(std::move(row));
    };
    const QString select = QStringLiteral("SELECT id, %1 FROM resultTable").arg(kColumns);
    QSqlQuery scan(damaged->connection());
    scan.setForwardOnly(true);
    if (scan.exec(select + QStringLiteral(" ORDER BY id"))) {
        while (scan.next())
            take(scan);
    }
    if (scan.lastError().type() != QSqlError::NoError) {
        // The scan stopped at an unreadable page. The ids after it can still
        // be reached one by one through the pages above the broken one; the
        // highest id ever given is in sqlite_sequence, else max(id).
        scan.finish();
        qint64 highest = 0;
        for (const QString& sql :
             {QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name = 'resultTable'"),
              QStringLiteral("SELECT max(id) FROM resultTable")}) {
            QSqlQuery bound(damaged->connection());
            if (bound.exec(sql) && bound.next())
                highest = std::max(highest, bound.value(0).toLongLong());
        }
        // A bound read from damaged pages may be nonsense: look up no more
        // ids than a results file can plausibly hold.
        highest = std::min(highest, lastId + 1'000'000);
        QSqlQuery one(damaged->connection());
        one.setForwardOnly(true);
        one.prepare(select + QStringLiteral(" WHERE id = ?"));
        for (qint64 id = lastId + 1; id <= highest; ++id) {
            one.bindValue(0, id);
            if (one.exec() && one.next())
                take(one);
            one.finish();
        }
    }

    QString writeError;
    if (!fresh->transaction())
        return std::nullopt;
    for (const QVariantList& row : rows) {
        if (!fresh->execute(
                QStringLiteral("INSERT INTO resultTable(id, %1) VALUES (?, ?, ?, ?, ?, ?, ?)")
                    .arg(kColumns),
                row, &writeError)) {
            fresh->rollback();
            if (error)
                *error = writeError;
            return std::nullopt;
        }
    }
    if (!fresh->commit(error))
        return std::nullopt;
    return static_cast<int>(rows.size());
}

namespace {
// Blanks that bring a text of `length` characters up to `width`; none when
// it is already as wide or wider.
QString padding(qsizetype width, qsizetype length) {
    return QString(std::max<qsizetype>(0, width - length), QLatin1Char(' '));
}
} // namespace

std::vector<int> historyColumns() {
    // date and blanks: 11, time and blanks: 16; used time, "分" and blanks:
    // 11; correctness and blanks: 10; typing speed, "个/分 " and blanks: 14.
    return {0, 27, 38, 48, 62};
}

QString historyLine(const ResultRow& row) {
    // The date part ends with the first blank; the time part keeps the second.
    const qsizetype blank = row.startTime.indexOf(QLatin1Char(' '));
    const QString date = blank < 0 ? row.startTime : row.startTime.left(blank + 1);
    const QString time = blank < 0 ? QString() : row.startTime.mid(blank + 1);
    return date + padding(11, date.size()) + time + padding(16, time.size()) + row.userTime +
           QStringLiteral("分") + padding(10, row.userTime.size()) + row.correctness +
           padding(10, row.correctness.size()) + row.typeSpeed + QStringLiteral("个/分 ") +
           padding(10, row.typeSpeed.size()) + row.validity + QStringLiteral("个/分  ");
}

} // namespace ResultStore
