#include "logic/progress/ProgressStore.h"

#include <QFile>
#include <QSqlError>
#include <QSqlQuery>

#include <atomic>

namespace ProgressStore {

namespace {

void setError(QString* error, const QString& text) {
    if (error)
        *error = text;
}

// A null text would go in as NULL; the columns hold text.
QString text(const QString& value) {
    return value.isNull() ? QStringLiteral("") : value;
}

bool run(QSqlQuery& query, const QString& sql, QString* error) {
    if (query.exec(sql))
        return true;
    setError(error, query.lastError().text());
    return false;
}

// Test hook: the largest number of pages the file may grow to (0: SQLite's
// own limit), which makes a write fail as on a full disk.
std::atomic<int> s_pageLimit{0};

// The layout of the file, kept in SQLite's user_version: 0 is the record
// alone, 1 adds the per-target summary.
constexpr int kSummaryVersion = 1;

int fileVersion(QSqlQuery& query) {
    return query.exec(QStringLiteral("PRAGMA user_version")) && query.next()
               ? query.value(0).toInt()
               : -1;
}

// The per-target summary the weak-items list reads instead of grouping the
// whole record: tries, misses, right answers since the last miss, the
// slowest time and the row of the last miss. A trigger keeps it up to date
// with every row added, in the same transaction, whoever adds the row. A
// record written before the summary existed gets it built from its rows
// once, in one transaction; a second program opening the file at the same
// moment waits for it and then finds the work done.
bool addSummary(QSqlQuery& query, QString* error) {
    if (fileVersion(query) >= kSummaryVersion)
        return true;
    if (!run(query, QStringLiteral("BEGIN IMMEDIATE"), error))
        return false;
    const QStringList steps{
        QStringLiteral("CREATE TABLE IF NOT EXISTS itemSummary (target TEXT NOT NULL, "
                       "code TEXT NOT NULL, tries INTEGER NOT NULL, misses INTEGER NOT NULL, "
                       "streak INTEGER NOT NULL, slowestMs INTEGER NOT NULL, "
                       "lastWrongId INTEGER NOT NULL, PRIMARY KEY (target, code)) WITHOUT ROWID"),
        QStringLiteral("DELETE FROM itemSummary"),
        // One pass in (target, code) order: each row sees its target's last
        // miss through the window, so the streak counts the rows after it.
        QStringLiteral(
            "INSERT INTO itemSummary SELECT target, code, count(*), sum(correct = 0), "
            "sum(id > lastWrong), max(gapMs), lastWrong FROM (SELECT target, code, correct, "
            "gapMs, id, coalesce(max(CASE WHEN correct = 0 THEN id END) OVER "
            "(PARTITION BY target, code), 0) AS lastWrong FROM itemRecord) "
            "GROUP BY target, code"),
        QStringLiteral(
            "CREATE TRIGGER IF NOT EXISTS itemRecordSummary AFTER INSERT ON itemRecord BEGIN "
            "INSERT INTO itemSummary VALUES (NEW.target, NEW.code, 1, NEW.correct = 0, "
            "NEW.correct <> 0, NEW.gapMs, CASE WHEN NEW.correct = 0 THEN NEW.id ELSE 0 END) "
            "ON CONFLICT (target, code) DO UPDATE SET tries = tries + 1, "
            "misses = misses + excluded.misses, "
            "streak = CASE WHEN excluded.misses THEN 0 ELSE streak + 1 END, "
            "slowestMs = max(slowestMs, excluded.slowestMs), "
            "lastWrongId = CASE WHEN excluded.misses THEN excluded.lastWrongId "
            "ELSE lastWrongId END; END"),
        // The index the grouping query used; the summary's key replaces it.
        QStringLiteral("DROP INDEX IF EXISTS itemRecordByTarget"),
        QStringLiteral("PRAGMA user_version = %1").arg(kSummaryVersion),
    };
    // Another program may have built it while this one waited for the lock.
    if (fileVersion(query) < kSummaryVersion) {
        for (const QString& step : steps) {
            if (!run(query, step, error)) {
                query.exec(QStringLiteral("ROLLBACK"));
                return false;
            }
        }
    }
    return run(query, QStringLiteral("COMMIT"), error);
}

} // namespace

QString fileName(const QString& appFolder) {
    return appFolder + QStringLiteral("progress.db");
}

QString timeFormat() {
    return QStringLiteral("yyyy-MM-dd HH:mm:ss");
}

std::optional<Database> open(const QString& appFolder, QString* error) {
    const QString path = fileName(appFolder);
    if (!QFile::exists(path)) {
        // An empty file is an empty SQLite database.
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly)) {
            setError(error, Database::failureText(Database::Failure::Other, path));
            return std::nullopt;
        }
    }
    Database::Failure failure = Database::Failure::None;
    Database::OpenOptions options;
    options.busyTimeoutMs = Database::kInteractiveBusyTimeoutMs;
    auto db = Database::open(path, options, &failure);
    if (!db) {
        setError(error, Database::failureText(failure, path));
        return std::nullopt;
    }
    QSqlQuery query(db->connection());
    // WAL: a commit is in the log before it returns, so a killed program
    // loses nothing it committed; NORMAL syncs at checkpoints only, which
    // keeps a page's commit cheap.
    if (s_pageLimit > 0 &&
        !run(query, QStringLiteral("PRAGMA max_page_count = %1").arg(s_pageLimit.load()), error))
        return std::nullopt;
    if (!run(query, QStringLiteral("PRAGMA journal_mode = WAL"), error) ||
        !run(query, QStringLiteral("PRAGMA synchronous = NORMAL"), error) ||
        !run(query,
             QStringLiteral("CREATE TABLE IF NOT EXISTS itemRecord ("
                            "id INTEGER PRIMARY KEY AUTOINCREMENT, exercise TEXT NOT NULL, "
                            "target TEXT NOT NULL, code TEXT NOT NULL, correct INTEGER NOT NULL, "
                            "gapMs INTEGER NOT NULL, judgedAt TEXT NOT NULL)"),
             error) ||
        !addSummary(query, error))
        return std::nullopt;
    return db;
}

bool append(Database& db, const std::vector<ItemRecord>& rows, QString* error) {
    if (rows.empty())
        return true;
    // The learner reads why in words; SQLite's own text goes to the log.
    auto fail = [&](const QSqlError& why) {
        qWarning("%s: the record was not written: %s", qPrintable(db.path()),
                 qPrintable(why.text()));
        setError(error, Database::failureText(Database::failureOf(why), db.path()));
        return false;
    };
    if (!db.transaction())
        return fail(db.connection().lastError());
    QSqlQuery insert(db.connection());
    if (!insert.prepare(QStringLiteral("INSERT INTO itemRecord(exercise, target, code, correct, "
                                       "gapMs, judgedAt) VALUES (?, ?, ?, ?, ?, ?)"))) {
        db.rollback();
        return fail(insert.lastError());
    }
    for (const ItemRecord& row : rows) {
        insert.bindValue(0, text(row.exercise));
        insert.bindValue(1, text(row.target));
        insert.bindValue(2, text(row.code));
        insert.bindValue(3, row.right ? 1 : 0);
        insert.bindValue(4, row.gapMs);
        insert.bindValue(5, text(row.judgedAt.toString(timeFormat())));
        if (!insert.exec()) {
            const QSqlError why = insert.lastError();
            db.rollback();
            return fail(why);
        }
    }
    if (!db.connection().commit()) {
        const QSqlError why = db.connection().lastError();
        db.rollback();
        return fail(why);
    }
    return true;
}

void limitPagesForTests(int pages) {
    s_pageLimit = pages;
}

bool forEach(Database& db, const std::function<void(const ItemRecord&)>& visit, QString* error) {
    QSqlQuery query(db.connection());
    query.setForwardOnly(true);
    if (!run(query,
             QStringLiteral(
                 "SELECT exercise, target, code, correct, gapMs, judgedAt FROM itemRecord "
                 "ORDER BY id"),
             error))
        return false;
    ItemRecord row;
    while (query.next()) {
        row.exercise = query.value(0).toString();
        row.target = query.value(1).toString();
        row.code = query.value(2).toString();
        row.right = query.value(3).toInt() != 0;
        row.gapMs = query.value(4).toLongLong();
        row.judgedAt = QDateTime::fromString(query.value(5).toString(), timeFormat());
        visit(row);
    }
    if (query.lastError().isValid()) {
        setError(error, query.lastError().text());
        return false;
    }
    return true;
}

std::optional<std::vector<ItemStats>> missedItems(Database& db, QString* error) {
    QSqlQuery query(db.connection());
    query.setForwardOnly(true);
    if (!run(query,
             QStringLiteral("SELECT target, code, tries, misses, streak, slowestMs, lastWrongId "
                            "FROM itemSummary WHERE misses > 0"),
             error))
        return std::nullopt;
    std::vector<ItemStats> items;
    while (query.next()) {
        ItemStats s;
        s.target = query.value(0).toString();
        s.code = query.value(1).toString();
        s.tries = query.value(2).toInt();
        s.misses = query.value(3).toInt();
        s.streak = query.value(4).toInt();
        s.slowestMs = query.value(5).toLongLong();
        s.lastWrongId = query.value(6).toLongLong();
        items.push_back(std::move(s));
    }
    return items;
}

} // namespace ProgressStore
