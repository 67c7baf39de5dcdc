#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QVariantList>

// A fresh SQLite file written in one transaction. Every statement is checked;
// the first failure is kept and later calls do nothing.
class SqliteFile {
public:
    SqliteFile(const QString& path, const QString& connectionName);
    ~SqliteFile();
    SqliteFile(const SqliteFile&) = delete;
    SqliteFile& operator=(const SqliteFile&) = delete;

    // Runs a statement with bound values.
    bool exec(const QString& sql, const QVariantList& values = {});
    // Inserts many rows with one prepared statement.
    bool insertRows(const QString& table, const QStringList& columns,
                    const QList<QVariantList>& rows);
    // Commits and closes; returns false with error() set on any failure.
    bool finish();
    QString error() const { return m_error; }

private:
    QString m_connectionName;
    QString m_error;
    bool m_open = false;
};
