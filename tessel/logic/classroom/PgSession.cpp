/*
 * Opens PostgreSQL connections through Qt's QPSQL driver, each registered under its own connection
 * name, and turns every failure into a Problem that carries a kind, the user's message and the raw
 * detail. When opening fails, the attempt is repeated with libpq itself to sort out the cause,
 * because Qt reports only text. Statement failures are sorted by SQLSTATE, with the connection's
 * state checked first. The native PGconn handle is taken from the driver for password encryption
 * and for host and port.
 */
#include "logic/classroom/PgSession.h"

#include <QSqlDriver>
#include <QSqlError>

#include <libpq-fe.h>

#include <atomic>

namespace Classroom {

// Each kind maps to a fixed user text and None maps to empty; the return after the switch covers a
// value outside the enum.
QString failureMessage(Failure kind) {
    switch (kind) {
    case Failure::None:
        return QString();
    case Failure::NoDriver:
        return QStringLiteral("本机缺少 PostgreSQL 数据库驱动（Debian 软件包 libqt6sql6-psql），"
                              "无法连接班级服务器。");
    case Failure::NoPassword:
        return QStringLiteral("本机没有保存班级服务器账号的密码。"
                              "请用老师发的接入码重新接入（tessel-classroom join）。");
    case Failure::WrongPassword:
        return QStringLiteral("班级服务器拒绝登录：账号或密码不对。请找老师重新领取接入码。");
    case Failure::Unreachable:
        return QStringLiteral("连不上班级服务器：服务器可能没有开机，或者网络不通。");
    case Failure::Tls:
        return QStringLiteral("与班级服务器的加密连接没有建立：服务器证书不对，"
                              "或者服务器没有打开加密。");
    case Failure::Refused:
        return QStringLiteral(
            "班级服务器拒绝了连接：数据库不存在，或者服务器不允许从这台机器登录。");
    case Failure::NoSchema:
        return QStringLiteral(
            "班级服务器上还没有班级成绩表。请老师先运行 tessel-classroom setup。");
    case Failure::Denied:
        return QStringLiteral("班级服务器不允许这个账号这样做。");
    case Failure::Rejected:
        return QStringLiteral("班级服务器不接受这些数据。");
    case Failure::Busy:
        return QStringLiteral("班级服务器正忙：这个账号（或服务器）的连接数已满。请稍后再试。");
    case Failure::Outbox:
        return QStringLiteral("本机的待送成绩清单（outbox.db）无法读写；成绩仍在本机的成绩库里。");
    case Failure::Other:
        return QStringLiteral("班级服务器出错。");
    }
    return QString();
}

// With no detail the bare message is returned; otherwise the detail follows the message behind a
// label, in full-width brackets.
QString Problem::fullText() const {
    if (detail.isEmpty())
        return message;
    return message + QStringLiteral("（详情：") + detail + QStringLiteral("）");
}

namespace {

// Trimming drops the trailing newline that libpq puts on its messages.
Problem makeProblem(Failure kind, const QString& detail) {
    return Problem{kind, failureMessage(kind), detail.trimmed()};
}

// A null problem pointer means the caller does not want the reason, and the value is then dropped.
void report(Problem* problem, Problem value) {
    if (problem)
        *problem = std::move(value);
}

// QPSQL turns every ';' of its connect options into a blank; the diagnosis
// below must see the same string.
QByteArray asLibpqString(const QString& conninfo) {
    // For example, "host=a;dbname=b" becomes "host=a dbname=b".
    QString text = conninfo;
    text.replace(QLatin1Char(';'), QLatin1Char(' '));
    return text.toUtf8();
}

// An option is appended only when the text does not already name it. "keepalives" is a plain
// substring, so any keepalives_* setting suppresses all three. Example: "service=x" becomes
// "service=x connect_timeout=8 application_name=tessel keepalives_idle=15 keepalives_interval=5
// keepalives_count=3 tcp_user_timeout=30000". An empty input loses its leading blank through the
// final trim.
QString withDefaults(const QString& conninfo) {
    QString text = conninfo;
    if (!text.contains(QStringLiteral("connect_timeout")))
        text += QStringLiteral(" connect_timeout=8");
    if (!text.contains(QStringLiteral("application_name")))
        text += QStringLiteral(" application_name=tessel");
    // A server that vanishes mid-statement is noticed within about half a
    // minute, so an upload never hangs (and never holds up tessel's exit).
    if (!text.contains(QStringLiteral("keepalives")))
        text += QStringLiteral(" keepalives_idle=15 keepalives_interval=5 keepalives_count=3");
    // libpq reads this value in milliseconds, so it is 30 seconds.
    if (!text.contains(QStringLiteral("tcp_user_timeout")))
        text += QStringLiteral(" tcp_user_timeout=30000");
    return text.trimmed();
}

// Whether the server turned a connection down for want of a free slot
// (SQLSTATE 53300, which a failed connection reports only in its message, in
// the server's words).
bool tooManyConnections(const QString& text) {
    // These are plain substring tests on the server's English wording.
    return text.contains(QStringLiteral("too many connections")) ||
           text.contains(QStringLiteral("too many clients")) ||
           text.contains(QStringLiteral("connection slots are reserved"));
}

// Why a connection attempt failed. Qt reports only the text; libpq itself
// knows whether a password was asked for and whether a server answered, so
// the attempt is repeated with it.
Problem diagnoseConnection(const QString& conninfo, const QString& qtText) {
    // This is a second connection that does not go through Qt. libpq returns null here only when
    // it cannot allocate the connection object.
    PGconn* conn = PQconnectdb(asLibpqString(conninfo).constData());
    Problem result;
    if (!conn)
        return makeProblem(Failure::Other, qtText);
    const QString libpqText = QString::fromUtf8(PQerrorMessage(conn)).trimmed();
    // libpq's own message is preferred, with Qt's text as the fallback.
    const QString detail = libpqText.isEmpty() ? qtText : libpqText;
    if (PQstatus(conn) == CONNECTION_OK) {
        result = makeProblem(Failure::Other, qtText); // worked the second time
    } else if (tooManyConnections(detail)) {
        // Checked before the password: the server refuses a sixth connection
        // of a learner after the password was accepted.
        result = makeProblem(Failure::Busy, detail);
    } else if (PQconnectionNeedsPassword(conn)) {
        // Checked before PQconnectionUsedPassword: a server that asked for a password nobody
        // supplied is a missing password, not a wrong one.
        result = makeProblem(Failure::NoPassword, detail);
    } else if (PQconnectionUsedPassword(conn)) {
        result = makeProblem(Failure::WrongPassword, detail);
    } else if (detail.contains(QStringLiteral("SSL")) ||
               detail.contains(QStringLiteral("certificate")) ||
               detail.contains(QStringLiteral("证书"))) {
        result = makeProblem(Failure::Tls, detail);
    } else {
        // The failed connection is closed before the ping, and conn is cleared so the check below
        // does not close it twice.
        PQfinish(conn);
        conn = nullptr;
        const PGPing ping = PQping(asLibpqString(conninfo).constData());
        // PQPING_OK and PQPING_REJECT both mean a server answered, so the fault lies in its rules.
        // PQPING_NO_RESPONSE and PQPING_NO_ATTEMPT count as unreachable.
        result = makeProblem(ping == PQPING_OK || ping == PQPING_REJECT ? Failure::Refused
                                                                        : Failure::Unreachable,
                             detail);
    }
    if (conn)
        PQfinish(conn);
    return result;
}

// Null when there is no driver or the handle is not a PGconn pointer.
PGconn* nativeHandle(const QSqlDatabase& db) {
    if (!db.driver())
        return nullptr;
    const QVariant handle = db.driver()->handle();
    // The driver declares the handle as "PGconn*", which the meta-type
    // system spells after the struct behind the typedef.
    if (!handle.isValid() ||
        (qstrcmp(handle.typeName(), "PGconn*") != 0 && qstrcmp(handle.typeName(), "pg_conn*") != 0))
        return nullptr;
    // The QVariant holds a PGconn*, so constData points at that pointer.
    return *static_cast<PGconn* const*>(handle.constData());
}

} // namespace

PgSession::PgSession(QString name)
    : m_name(std::move(name)) {}

// The inner scope drops this QSqlDatabase copy before removeDatabase, because Qt warns when a
// connection is removed while copies of it are still alive.
PgSession::~PgSession() {
    {
        QSqlDatabase db = QSqlDatabase::database(m_name, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_name);
}

// The atomic counter gives sessions opened on different threads distinct names. The session object
// exists before addDatabase, so on either failure path its destructor removes the named
// connection.
std::unique_ptr<PgSession> PgSession::open(const QString& conninfo, Problem* problem) {
    static std::atomic<int> counter{0};
    const QString name = QStringLiteral("tessel-classroom-%1").arg(++counter);
    const QString options = withDefaults(conninfo);
    std::unique_ptr<PgSession> session(new PgSession(name));
    // Invalid when the QPSQL plugin cannot be loaded.
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
    if (!db.isValid()) {
        report(problem, makeProblem(Failure::NoDriver, QString()));
        return nullptr;
    }
    db.setConnectOptions(options);
    if (!db.open()) {
        // The diagnosis uses the same options, defaults included, so both attempts share their
        // timeouts.
        report(problem, diagnoseConnection(options, db.lastError().text()));
        return nullptr;
    }
    return session;
}

// False means the connection is looked up, not opened.
QSqlDatabase PgSession::db() const {
    return QSqlDatabase::database(m_name, false);
}

// A dead connection, class 08 (connection exception) or class 57P (operator intervention, such as
// a server shutdown) all count as Unreachable before any other code is looked at. 42501 is
// insufficient_privilege, 42P01 undefined_table and 3F000 invalid_schema_name.
Problem PgSession::statementProblem(const QSqlError& error) const {
    const QString state = error.nativeErrorCode();
    // The server's own text is preferred over Qt's combined text.
    const QString detail = error.databaseText().isEmpty() ? error.text() : error.databaseText();
    PGconn* conn = nativeHandle(db());
    if (!conn || PQstatus(conn) == CONNECTION_BAD || state.startsWith(QStringLiteral("08")) ||
        state.startsWith(QStringLiteral("57P")))
        return makeProblem(Failure::Unreachable, detail);
    if (state == QStringLiteral("42501"))
        return makeProblem(Failure::Denied, detail);
    if (state == QStringLiteral("42P01") || state == QStringLiteral("3F000"))
        return makeProblem(Failure::NoSchema, detail);
    // Data exceptions and integrity violations: this row's values, not the
    // connection or the account.
    if (state.startsWith(QStringLiteral("22")) || state.startsWith(QStringLiteral("23")))
        return makeProblem(Failure::Rejected, detail);
    return makeProblem(Failure::Other, detail);
}

// Replaces whatever query the caller held with a fresh one on this connection, so the caller's
// query must not be in use elsewhere.
bool PgSession::prepare(QSqlQuery& query, const QString& sql, Problem* problem) {
    query = QSqlQuery(db());
    query.setForwardOnly(true);
    if (query.prepare(sql))
        return true;
    report(problem, statementProblem(query.lastError()));
    return false;
}

// Values bind by position, in the order of the ? placeholders. The prepared query can be run again
// with new values.
bool PgSession::run(QSqlQuery& query, const QVariantList& values, Problem* problem) {
    for (int i = 0; i < values.size(); ++i)
        query.bindValue(i, values.at(i));
    if (query.exec())
        return true;
    report(problem, statementProblem(query.lastError()));
    return false;
}

bool PgSession::exec(QSqlQuery& query, const QString& sql, const QVariantList& values,
                     Problem* problem) {
    // The driver prepares statements on the server, which takes only plain
    // queries; a statement without values (DDL among them) runs directly.
    if (values.isEmpty()) {
        query = QSqlQuery(db());
        query.setForwardOnly(true);
        if (query.exec(sql))
            return true;
        report(problem, statementProblem(query.lastError()));
        return false;
    }
    return prepare(query, sql, problem) && run(query, values, problem);
}

// The result rows are discarded along with the local query.
bool PgSession::exec(const QString& sql, const QVariantList& values, Problem* problem) {
    QSqlQuery query;
    return exec(query, sql, values, problem);
}

// The reason is read from the connection's lastError, since there is no query.
bool PgSession::begin(Problem* problem) {
    if (db().transaction())
        return true;
    report(problem, statementProblem(db().lastError()));
    return false;
}

bool PgSession::commit(Problem* problem) {
    if (db().commit())
        return true;
    report(problem, statementProblem(db().lastError()));
    return false;
}

// The outcome is ignored; it is called on paths that are already failing.
void PgSession::rollback() {
    db().rollback();
}

// Needs the open connection, because the libpq call takes it along with the role; the algorithm is
// fixed to scram-sha-256 instead of the server's setting. The libpq buffer is copied and then
// freed with PQfreemem.
QString PgSession::encryptPassword(const QString& role, const QString& password) const {
    PGconn* conn = nativeHandle(db());
    if (!conn)
        return QString();
    char* verifier = PQencryptPasswordConn(conn, password.toUtf8().constData(),
                                           role.toUtf8().constData(), "scram-sha-256");
    if (!verifier)
        return QString();
    const QString text = QString::fromUtf8(verifier);
    PQfreemem(verifier);
    return text;
}

// Empty when no native handle is available.
QString PgSession::host() const {
    PGconn* conn = nativeHandle(db());
    return conn ? QString::fromUtf8(PQhost(conn)) : QString();
}

QString PgSession::port() const {
    PGconn* conn = nativeHandle(db());
    return conn ? QString::fromUtf8(PQport(conn)) : QString();
}

// Backslashes are doubled before quotes are escaped, so the escape added for a quote is not
// doubled in turn. Example: a'b\c becomes 'a\'b\\c'.
QString PgSession::conninfoValue(const QString& value) {
    QString escaped = value;
    escaped.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    escaped.replace(QLatin1Char('\''), QStringLiteral("\\'"));
    return QLatin1Char('\'') + escaped + QLatin1Char('\'');
}

} // namespace Classroom
