/*
 * Keeps a record of each judged item in the SQLite file progress.db in the app folder. open
 * creates the file if needed, sets the journal mode and creates the table and index. append writes
 * a batch of records in one transaction. forEach streams every record in insertion order to a
 * callback. missedItems aggregates each target and code pair that has at least one miss. Every
 * function reports failure through its return value and an optional error text.
 */
#include "ProgressStore.h"

#include <QFile>
#include <QSqlError>
#include <QSqlQuery>

namespace ProgressStore {

namespace {

// error may be null for callers that do not want the text.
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

} // namespace

// appFolder is joined without a separator, so it must already end with one.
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
        // A file that cannot be created is reported as an Other failure for that path.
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
    if (!run(query, QStringLiteral("PRAGMA journal_mode = WAL"), error) ||
        !run(query, QStringLiteral("PRAGMA synchronous = NORMAL"), error) ||
        !run(query,
             QStringLiteral("CREATE TABLE IF NOT EXISTS itemRecord ("
                            "id INTEGER PRIMARY KEY AUTOINCREMENT, exercise TEXT NOT NULL, "
                            "target TEXT NOT NULL, code TEXT NOT NULL, correct INTEGER NOT NULL, "
                            "gapMs INTEGER NOT NULL, judgedAt TEXT NOT NULL)"),
             error) ||
        !run(query,
             QStringLiteral("CREATE INDEX IF NOT EXISTS itemRecordByTarget "
                            "ON itemRecord(target, code, correct)"),
             error))
        return std::nullopt;
    return db;
}

// An empty batch returns true without starting a transaction. Otherwise the batch is stored whole
// or not at all: if the second of three rows fails, the rollback drops the first as well.
bool append(Database& db, const std::vector<ItemRecord>& rows, QString* error) {
    if (rows.empty())
        return true;
    if (!db.transaction()) {
        setError(error, db.connection().lastError().text());
        return false;
    }
    QSqlQuery insert(db.connection());
    insert.prepare(QStringLiteral("INSERT INTO itemRecord(exercise, target, code, correct, gapMs, "
                                  "judgedAt) VALUES (?, ?, ?, ?, ?, ?)"));
    for (const ItemRecord& row : rows) {
        insert.bindValue(0, text(row.exercise));
        insert.bindValue(1, text(row.target));
        insert.bindValue(2, text(row.code));
        // A right answer is stored as 1 and a wrong one as 0; missedItems selects misses with
        // correct = 0.
        insert.bindValue(3, row.right ? 1 : 0);
        insert.bindValue(4, row.gapMs);
        // The time is stored as text in timeFormat so that forEach can parse it back; text() turns
        // a null string into an empty one, which the NOT NULL column accepts.
        insert.bindValue(5, text(row.judgedAt.toString(timeFormat())));
        if (!insert.exec()) {
            setError(error, insert.lastError().text());
            db.rollback();
            return false;
        }
    }
    return db.commit(error);
}

bool forEach(Database& db, const std::function<void(const ItemRecord&)>& visit, QString* error) {
    QSqlQuery query(db.connection());
    // Each row is read once, in order, so the query does not need to keep earlier rows.
    query.setForwardOnly(true);
    if (!run(query,
             QStringLiteral(
                 "SELECT exercise, target, code, correct, gapMs, judgedAt FROM itemRecord "
                 "ORDER BY id"),
             error))
        return false;
    // One object is reused for every row, so visit must copy anything it keeps, because the next
    // row overwrites it.
    ItemRecord row;
    while (query.next()) {
        row.exercise = query.value(0).toString();
        row.target = query.value(1).toString();
        row.code = query.value(2).toString();
        row.right = query.value(3).toInt() != 0;
        row.gapMs = query.value(4).toLongLong();
        // Text that does not match timeFormat, such as an empty value, gives an invalid QDateTime
        // rather than failing the walk.
        row.judgedAt = QDateTime::fromString(query.value(5).toString(), timeFormat());
        visit(row);
    }
    // An error that ends next() early is caught here. forEach then returns false even though visit
    // has already seen the rows before the error.
    if (query.lastError().isValid()) {
        setError(error, query.lastError().text());
        return false;
    }
    return true;
}

// For example, suppose a target and code pair has rows with ids 1 right, 2 wrong, 3 right and 4
// right. Then lastWrong is 2, tries is 4, misses is 1 and streak is 2. Pairs that were never
// missed are left out. There is no ORDER BY, so the order of items is not fixed. An empty table
// gives an empty vector, not nullopt.
std::optional<std::vector<ItemStats>> missedItems(Database& db, QString* error) {
    QSqlQuery query(db.connection());
    query.setForwardOnly(true);
    // Only targets with a miss; the streak counts the rows after the last one.
    if (!run(query,
             QStringLiteral(
                 "WITH missed AS (SELECT target, code, max(id) AS lastWrong FROM itemRecord "
                 "WHERE correct = 0 GROUP BY target, code) "
                 "SELECT r.target, r.code, count(*), sum(r.correct = 0), sum(r.id > m.lastWrong), "
                 "max(r.gapMs), m.lastWrong FROM itemRecord r JOIN missed m "
                 "ON r.target = m.target AND r.code = m.code GROUP BY r.target, r.code"),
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
