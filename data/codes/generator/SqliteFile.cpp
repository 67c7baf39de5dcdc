/*
 * Creates a SQLite file from scratch on a named Qt SQL connection and keeps every write inside the
 * one transaction the constructor opens. The first failure of open, begin, prepare or exec is
 * stored in m_error, and every later exec or insertRows returns false at once. finish commits only
 * when no error was stored, then closes. The destructor rolls back whatever is still open and
 * removes the connection, so a file that was never finished keeps none of its uncommitted rows.
 */
#include "SqliteFile.h"

#include <QFile>
#include <QSqlError>
#include <QSqlQuery>

using namespace Qt::StringLiterals;

SqliteFile::SqliteFile(const QString& path, const QString& connectionName)
    : m_connectionName(connectionName) {
    // Any existing file is removed first, so every run starts from an empty database and no table
    // keeps rows from an earlier run.
    QFile::remove(path);
    QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, m_connectionName);
    db.setDatabaseName(path);
    if (!db.open()) {
        m_error = u"cannot create %1: %2"_s.arg(path, db.lastError().text());
        return;
    }
    // m_open is set even when beginning the transaction fails, so finish still closes the
    // connection. The transaction error stays in m_error and blocks every later statement.
    m_open = true;
    if (!db.transaction()) {
        m_error = db.lastError().text();
    }
}

SqliteFile::~SqliteFile() {
    {
        QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
        if (db.isOpen()) {
            db.rollback();
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(m_connectionName);
}

bool SqliteFile::exec(const QString& sql, const QVariantList& values) {
    // Nothing runs after a failure, so error() reports the first failing statement rather than a
    // later one.
    if (!m_error.isEmpty()) {
        return false;
    }
    QSqlQuery query(QSqlDatabase::database(m_connectionName, false));
    if (!query.prepare(sql)) {
        m_error = u"%1: %2"_s.arg(sql, query.lastError().text());
        return false;
    }
    for (const QVariant& v : values) {
        query.addBindValue(v);
    }
    if (!query.exec()) {
        m_error = u"%1: %2"_s.arg(sql, query.lastError().text());
        return false;
    }
    return true;
}

bool SqliteFile::insertRows(const QString& table, const QStringList& columns,
                            const QList<QVariantList>& rows) {
    if (!m_error.isEmpty()) {
        return false;
    }
    QStringList marks;
    // Each column gets one "?". For columns a,b,c this gives "VALUES (?,?,?)". Table and column
    // names are spliced into the SQL text; they are not bound.
    marks.fill(u"?"_s, columns.size());
    const QString sql =
        u"INSERT INTO %1 (%2) VALUES (%3)"_s.arg(table, columns.join(u','), marks.join(u','));
    QSqlQuery query(QSqlDatabase::database(m_connectionName, false));
    if (!query.prepare(sql)) {
        m_error = u"%1: %2"_s.arg(sql, query.lastError().text());
        return false;
    }
    for (const QVariantList& row : rows) {
        // The prepared query is reused for every row. Values bind by position, so each row lists
        // its values in the order of `columns`.
        for (qsizetype i = 0; i < row.size(); ++i) {
            query.bindValue(int(i), row[i]);
        }
        if (!query.exec()) {
            m_error = u"%1: %2"_s.arg(sql, query.lastError().text());
            return false;
        }
    }
    return true;
}

bool SqliteFile::finish() {
    if (!m_open) {
        return false;
    }
    QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
    // When an error is stored, the commit is skipped, and closing the connection leaves the open
    // transaction uncommitted.
    if (m_error.isEmpty() && !db.commit()) {
        m_error = db.lastError().text();
    }
    db.close();
    // With m_open cleared, a second call to finish returns false without touching the connection.
    m_open = false;
    return m_error.isEmpty();
}
