#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>

#include <memory>

namespace Classroom {

// Why talking to the class server failed, sorted by what the person in front
// of the screen can do about it.
enum class Failure {
    None,
    NoDriver,      // Qt's PostgreSQL driver is not installed
    NoPassword,    // the server asks for a password this account has not stored
    WrongPassword, // the server turned the stored password (or the account) down
    Unreachable,   // no server answers at that address
    Tls,           // the encrypted connection could not be set up
    Refused,       // the server answered and refused (database, access rules)
    NoSchema,      // the class tables are missing
    Denied,        // the account lacks the right for this statement
    Rejected,      // the server refused the values of a row (a check, a length)
    Busy,          // the account (or the server) has all its connections in use
    Outbox,        // the local outbox cannot be read or written
    Other,
};

struct Problem {
    Failure kind = Failure::None;
    QString message; // in Chinese, for the user
    QString detail;  // the server's or the client library's own words

    explicit operator bool() const { return kind != Failure::None; }
    // The message, with the detail in brackets when there is one.
    QString fullText() const;
};

// The user's message for a kind of failure.
QString failureMessage(Failure kind);

// One connection to a PostgreSQL server through Qt's QPSQL driver. It belongs
// to the thread that opened it; destroying it closes the connection.
class PgSession {
public:
    // conninfo is a libpq connection string ("service=tessel-classroom",
    // "host=/run/postgresql dbname=class user=..."). A connect timeout is
    // added when it has none. nullptr with *problem on failure.
    static std::unique_ptr<PgSession> open(const QString& conninfo, Problem* problem);

    ~PgSession();
    PgSession(const PgSession&) = delete;
    PgSession& operator=(const PgSession&) = delete;

    QSqlDatabase db() const;

    // Prepares and runs one statement with its values bound. On failure
    // *problem says why (a dropped connection counts as Unreachable).
    bool exec(QSqlQuery& query, const QString& sql, const QVariantList& values, Problem* problem);
    bool exec(const QString& sql, const QVariantList& values, Problem* problem);

    // The same in two steps, for a statement run many times.
    bool prepare(QSqlQuery& query, const QString& sql, Problem* problem);
    bool run(QSqlQuery& query, const QVariantList& values, Problem* problem);

    bool begin(Problem* problem);
    bool commit(Problem* problem);
    void rollback();

    // The password as the server stores it (a SCRAM-SHA-256 verifier), made
    // on this side so the clear text never reaches the server or its logs.
    // Empty on failure.
    QString encryptPassword(const QString& role, const QString& password) const;

    // Where this connection went: host name or socket folder, and port.
    QString host() const;
    QString port() const;

    // Quotes a value for a libpq connection string.
    static QString conninfoValue(const QString& value);

private:
    explicit PgSession(QString name);
    Problem statementProblem(const QSqlError& error) const;

    QString m_name;
};

} // namespace Classroom
