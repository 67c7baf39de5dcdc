#pragma once

#include <QDate>
#include <QSqlDatabase>
#include <QSqlError>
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
    // Why a file could not be opened or a statement failed.
    enum class Failure {
        None,
        Missing,  // no such file
        InUse,    // another program held a lock on it for longer than the busy wait
        Damaged,  // not a database, or pages that cannot be read
        Full,     // the disk is full
        ReadOnly, // the file or the disk cannot be written
        Other,    // no permission, disk errors
    };

    // How long a statement waits for another program's lock before it fails:
    // long for work in the background, short where the learner waits for the
    // answer (a window that cannot be used while it waits).
    static constexpr int kBusyTimeoutMs = 5000;
    static constexpr int kInteractiveBusyTimeoutMs = 500;

    struct OpenOptions {
        int busyTimeoutMs = kBusyTimeoutMs;
        // Reads every page (PRAGMA quick_check), so that damage anywhere in the
        // file fails the open, not a lookup later on.
        bool checkEveryPage = false;
        bool readOnly = false;
    };

    Database() = default;

    static std::optional<Database> open(const QString& path, QString* error = nullptr);
    static std::optional<Database> open(const QString& path, const OpenOptions& options,
                                        Failure* failure, QString* error = nullptr);

    // The kind of failure behind an error of this driver.
    static Failure failureOf(const QSqlError& error);
    // A short Chinese description of the failure for the file, for messages
    // ("数据文件“…”正被另一个程序使用").
    static QString failureText(Failure failure, const QString& path);

    // Where a damaged database file is kept instead of being deleted:
    // "<path>.damaged-<yyyy-MM-dd>", with "-2", "-3"... added when that name
    // is taken.
    static QString damagedName(const QString& path, const QDate& day);
    // Renames the file, and the journal files SQLite keeps beside it, to
    // newPath; false (with a Chinese *error) when the file cannot be renamed.
    static bool setAside(const QString& path, const QString& newPath, QString* error = nullptr);

    bool isOpen() const;
    QString path() const;
    void close();

    // Runs one statement with its bound values (INSERT, UPDATE, DELETE, DDL).
    bool execute(const QString& sql, const QVariantList& values = {}, QString* error = nullptr,
                 Failure* failure = nullptr);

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
