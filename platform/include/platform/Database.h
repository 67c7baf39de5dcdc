#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <optional>
#include <vector>

class Recordset;

// A handle on one SQLite data file ("qxdb.dat", "resultDB.dat", "jtdb.dat").
//
// The file must already exist and be a database: a missing file is never
// created behind the caller's back, and a damaged one fails at open. Copies
// share one connection, which closes when the last copy (and the last
// recordset opened from it) goes away, or on close().
//
// Every value goes into SQL as a bound parameter. Table and column names are
// the only text spliced into statements, and only after isSafeIdentifier().
class Database {
public:
    Database() = default;

    static std::optional<Database> open(const QString& path, QString* error = nullptr);

    bool isOpen() const;
    QString path() const;
    void close();

    // Runs one statement with its bound values (INSERT, UPDATE, DELETE, DDL).
    bool execute(const QString& sql, const QVariantList& values = {}, QString* error = nullptr);

    // A table in stored (rowid) order, updatable.
    std::optional<Recordset> openTable(const QString& table, QString* error = nullptr) const;

    // The rows of a SELECT, in the order the statement gives them, read-only.
    std::optional<Recordset> query(const QString& sql, const QVariantList& values = {},
                                   QString* error = nullptr) const;

    bool transaction();
    bool commit(QString* error = nullptr);
    bool rollback();

    QSqlDatabase connection() const;

    static bool isSafeIdentifier(const QString& name);
    static QString quotedIdentifier(const QString& name);

private:
    // One named Qt SQL connection, removed when the last owner lets go.
    struct Connection {
        QString name;
        QString path;
        ~Connection();
        QSqlDatabase db() const { return QSqlDatabase::database(name, false); }
    };
    explicit Database(std::shared_ptr<Connection> connection);

    std::shared_ptr<Connection> m_connection;

    friend class Recordset;
    friend class QueryDef;
};

// A statement object whose SQL text is replaced for every lookup, as the code
// lookups of the segmentation program use it. The prepared statement is kept
// while the text stays the same, so repeated lookups do not re-parse it.
class QueryDef {
public:
    explicit QueryDef(Database database);
    ~QueryDef();
    QueryDef(QueryDef&&) noexcept = default;
    QueryDef& operator=(QueryDef&&) noexcept = default;

    void setSql(const QString& sql);
    QString sql() const { return m_sql; }

    std::optional<Recordset> open(const QVariantList& values = {}, QString* error = nullptr);

private:
    Database m_database;
    QString m_sql;
    std::unique_ptr<class QSqlQuery> m_statement;
    QString m_preparedSql;
};
