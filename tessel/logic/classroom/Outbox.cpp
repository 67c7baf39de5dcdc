#include "logic/classroom/Outbox.h"

#include "platform/Recordset.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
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
    if (!db->execute(QStringLiteral("CREATE TABLE IF NOT EXISTS outbox ("
                                    " id TEXT PRIMARY KEY,"
                                    " frmName TEXT NOT NULL,"
                                    " startTime TEXT NOT NULL,"
                                    " userTime TEXT NOT NULL,"
                                    " correctness TEXT NOT NULL,"
                                    " typeSpeed TEXT NOT NULL,"
                                    " validity TEXT NOT NULL,"
                                    " storedAt TEXT NOT NULL,"
                                    " sentAt TEXT)"),
                     {}, error) ||
        !db->execute(QStringLiteral("CREATE INDEX IF NOT EXISTS outbox_waiting "
                                    "ON outbox (sentAt, storedAt)"),
                     {}, error))
        return nullptr;
    return std::unique_ptr<Outbox>(new Outbox(std::move(*db)));
}

bool Outbox::add(OutboxRow& row, QString* error) {
    if (row.id.isEmpty())
        row.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    if (!row.storedAt.isValid())
        row.storedAt = QDateTime::currentDateTimeUtc();
    return m_db.execute(QStringLiteral("INSERT INTO outbox (id, frmName, startTime, userTime, "
                                       "correctness, typeSpeed, validity, storedAt) "
                                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                        {row.id, field(row.frmName), field(row.startTime), field(row.userTime),
                         field(row.correctness), field(row.typeSpeed), field(row.validity),
                         isoText(row.storedAt)},
                        error);
}

bool Outbox::addAll(std::vector<OutboxRow>& rows, QString* error) {
    if (!m_db.transaction()) {
        if (error)
            *error = QStringLiteral("cannot start a transaction");
        return false;
    }
    for (OutboxRow& row : rows)
        if (!add(row, error)) {
            m_db.rollback();
            return false;
        }
    return m_db.commit(error);
}

std::optional<std::vector<OutboxRow>> Outbox::pending(int limit, QString* error) {
    auto rs = m_db.query(QStringLiteral("SELECT id, frmName, startTime, userTime, correctness, "
                                        "typeSpeed, validity, storedAt FROM outbox "
                                        "WHERE sentAt IS NULL ORDER BY storedAt, rowid LIMIT ?"),
                         {limit}, error);
    if (!rs)
        return std::nullopt;
    std::vector<OutboxRow> rows;
    for (rs->moveFirst(); !rs->isEof(); rs->moveNext()) {
        OutboxRow row;
        row.id = rs->value(0).toString();
        row.frmName = rs->value(1).toString();
        row.startTime = rs->value(2).toString();
        row.userTime = rs->value(3).toString();
        row.correctness = rs->value(4).toString();
        row.typeSpeed = rs->value(5).toString();
        row.validity = rs->value(6).toString();
        row.storedAt = QDateTime::fromString(rs->value(7).toString(), Qt::ISODateWithMs);
        rows.push_back(std::move(row));
    }
    return rows;
}

int Outbox::pendingCount(QString* error) {
    auto rs =
        m_db.query(QStringLiteral("SELECT count(*) FROM outbox WHERE sentAt IS NULL"), {}, error);
    if (!rs)
        return -1;
    rs->moveFirst();
    return rs->value(0).toInt();
}

bool Outbox::markSent(const QStringList& ids, const QDateTime& when, QString* error) {
    if (!m_db.transaction()) {
        if (error)
            *error = QStringLiteral("cannot start a transaction");
        return false;
    }
    for (const QString& id : ids) {
        if (!m_db.execute(QStringLiteral("UPDATE outbox SET sentAt = ? WHERE id = ?"),
                          {isoText(when), id}, error)) {
            m_db.rollback();
            return false;
        }
    }
    return m_db.commit(error);
}

bool Outbox::markAllUnsent(QString* error) {
    return m_db.execute(QStringLiteral("UPDATE outbox SET sentAt = NULL"), {}, error);
}

} // namespace Classroom
