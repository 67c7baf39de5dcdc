#include "logic/classroom/Outbox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

namespace Classroom {

namespace {

QString isoText(const QDateTime& when) {
    return when.toUTC().toString(Qt::ISODateWithMs);
}

// A field of a result row as stored: a missing text is an empty one, never NULL.
QString field(const QString& text) {
    return text.isNull() ? QStringLiteral("") : text;
}

// Prepares and runs one statement with its values; false with the driver's
// text in *error.
bool run(QSqlQuery& query, const QString& sql, const QVariantList& values, QString* error) {
    if (query.prepare(sql)) {
        for (qsizetype i = 0; i < values.size(); ++i)
            query.bindValue(int(i), values.at(i));
        if (query.exec())
            return true;
    }
    if (error)
        *error = query.lastError().text();
    return false;
}

// The rows of a SELECT of the outbox's row columns, in the order it gives.
std::optional<std::vector<OutboxRow>> readRows(QSqlQuery& query, QString* error,
                                               QStringList* extra = nullptr) {
    std::vector<OutboxRow> rows;
    while (query.next()) {
        OutboxRow row;
        row.id = query.value(0).toString();
        row.frmName = query.value(1).toString();
        row.startTime = query.value(2).toString();
        row.userTime = query.value(3).toString();
        row.correctness = query.value(4).toString();
        row.typeSpeed = query.value(5).toString();
        row.validity = query.value(6).toString();
        row.storedAt = QDateTime::fromString(query.value(7).toString(), Qt::ISODateWithMs);
        if (extra)
            *extra << query.value(8).toString();
        rows.push_back(std::move(row));
    }
    if (query.lastError().isValid()) {
        if (error)
            *error = query.lastError().text();
        return std::nullopt;
    }
    return rows;
}

const QString kRowColumns =
    QStringLiteral("id, frmName, startTime, userTime, correctness, typeSpeed, validity, storedAt");

// Runs `body` in one transaction, committed when it returns true.
template <typename Body>
bool inTransaction(Database& db, QString* error, Body body) {
    if (!db.transaction()) {
        if (error)
            *error = db.connection().lastError().text();
        return false;
    }
    if (!body()) {
        db.rollback();
        return false;
    }
    return db.commit(error);
}

} // namespace

QString Outbox::fileName(const QString& appFolder) {
    return appFolder + QStringLiteral("outbox.db");
}

std::unique_ptr<Outbox> Outbox::open(const QString& path, QString* error) {
    if (!QFileInfo::exists(path)) {
        // An empty file is an empty SQLite database.
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly)) {
            if (error)
                *error = file.errorString();
            return nullptr;
        }
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    auto db = Database::open(path, error);
    if (!db)
        return nullptr;
    QSqlQuery query(db->connection());
    if (!run(query,
             QStringLiteral("CREATE TABLE IF NOT EXISTS outbox ("
                            " id TEXT PRIMARY KEY,"
                            " frmName TEXT NOT NULL,"
                            " startTime TEXT NOT NULL,"
                            " userTime TEXT NOT NULL,"
                            " correctness TEXT NOT NULL,"
                            " typeSpeed TEXT NOT NULL,"
                            " validity TEXT NOT NULL,"
                            " storedAt TEXT NOT NULL,"
                            " sentAt TEXT,"
                            " refusal TEXT,"
                            " refusedAt TEXT)"),
             {}, error) ||
        !run(query,
             QStringLiteral(
                 "CREATE INDEX IF NOT EXISTS outbox_waiting ON outbox (sentAt, storedAt)"),
             {}, error) ||
        !run(query, QStringLiteral("SELECT name FROM pragma_table_info('outbox')"), {}, error))
        return nullptr;
    // An outbox of an earlier version has no place for refusals yet.
    QStringList columns;
    while (query.next())
        columns << query.value(0).toString();
    for (const QString& column : {QStringLiteral("refusal"), QStringLiteral("refusedAt")}) {
        if (!columns.contains(column) &&
            !run(query, QStringLiteral("ALTER TABLE outbox ADD COLUMN %1 TEXT").arg(column), {},
                 error))
            return nullptr;
    }
    query = QSqlQuery();
    return std::unique_ptr<Outbox>(new Outbox(std::move(*db)));
}

bool Outbox::add(OutboxRow& row, QString* error) {
    if (row.id.isEmpty())
        row.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    if (!row.storedAt.isValid())
        row.storedAt = QDateTime::currentDateTimeUtc();
    QSqlQuery query(m_db.connection());
    return run(
        query,
        QStringLiteral("INSERT INTO outbox (%1) VALUES (?, ?, ?, ?, ?, ?, ?, ?)").arg(kRowColumns),
        {row.id, field(row.frmName), field(row.startTime), field(row.userTime),
         field(row.correctness), field(row.typeSpeed), field(row.validity), isoText(row.storedAt)},
        error);
}

bool Outbox::addAll(std::vector<OutboxRow>& rows, QString* error) {
    return inTransaction(m_db, error, [&] {
        for (OutboxRow& row : rows) {
            if (!add(row, error))
                return false;
        }
        return true;
    });
}

std::optional<std::vector<OutboxRow>> Outbox::pending(int limit, QString* error) {
    QSqlQuery query(m_db.connection());
    query.setForwardOnly(true);
    if (!run(query,
             QStringLiteral("SELECT %1 FROM outbox WHERE sentAt IS NULL AND refusal IS NULL "
                            "ORDER BY storedAt, rowid LIMIT ?")
                 .arg(kRowColumns),
             {limit}, error))
        return std::nullopt;
    return readRows(query, error);
}

int Outbox::pendingCount(QString* error) {
    QSqlQuery query(m_db.connection());
    if (!run(query,
             QStringLiteral("SELECT count(*) FROM outbox WHERE sentAt IS NULL AND refusal IS NULL"),
             {}, error) ||
        !query.next())
        return -1;
    return query.value(0).toInt();
}

bool Outbox::markSent(const QStringList& ids, const QDateTime& when, QString* error) {
    return inTransaction(m_db, error, [&] {
        QSqlQuery query(m_db.connection());
        for (const QString& id : ids) {
            if (!run(query, QStringLiteral("UPDATE outbox SET sentAt = ? WHERE id = ?"),
                     {isoText(when), id}, error))
                return false;
        }
        return true;
    });
}

bool Outbox::setAside(const std::vector<RefusedRow>& refused, const QDateTime& when,
                      QString* error) {
    return inTransaction(m_db, error, [&] {
        QSqlQuery query(m_db.connection());
        for (const RefusedRow& r : refused) {
            if (!run(query,
                     QStringLiteral("UPDATE outbox SET refusal = ?, refusedAt = ? WHERE id = ?"),
                     {field(r.reason), isoText(when), r.row.id}, error))
                return false;
        }
        return true;
    });
}

std::optional<std::vector<RefusedRow>> Outbox::refused(QString* error) {
    QSqlQuery query(m_db.connection());
    query.setForwardOnly(true);
    if (!run(query,
             QStringLiteral("SELECT %1, refusal FROM outbox WHERE refusal IS NOT NULL "
                            "ORDER BY storedAt, rowid")
                 .arg(kRowColumns),
             {}, error))
        return std::nullopt;
    QStringList reasons;
    auto rows = readRows(query, error, &reasons);
    if (!rows)
        return std::nullopt;
    std::vector<RefusedRow> refused;
    for (size_t i = 0; i < rows->size(); ++i)
        refused.push_back({std::move((*rows)[i]), reasons.at(qsizetype(i))});
    return refused;
}

bool Outbox::markAllUnsent(QString* error) {
    QSqlQuery query(m_db.connection());
    return run(query,
               QStringLiteral("UPDATE outbox SET sentAt = NULL, refusal = NULL, refusedAt = NULL"),
               {}, error);
}

} // namespace Classroom
