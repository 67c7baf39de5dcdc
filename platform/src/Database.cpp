/*
 * Opens SQLite files through Qt's SQL module, each under a connection name of its own. It turns
 * SQLite errors into a few failure kinds with Chinese messages, and it sets a damaged file aside
 * together with its journal files. Database, Recordset and QueryDef share one Connection through
 * shared_ptr, so the Qt connection is closed and removed only when the last holder lets go. Table
 * recordsets read their rows later through that connection; query recordsets copy their rows when
 * opened.
 */
#include "platform/Database.h"

#include "platform/Recordset.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <atomic>

Database::Connection::~Connection() {
    {
        QSqlDatabase db = QSqlDatabase::database(name, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

namespace {

void setError(QString* error, const QString& text) {
    if (error)
        *error = text;
}

bool bindAll(QSqlQuery& statement, const QVariantList& values) {
    for (int i = 0; i < values.size(); ++i)
        statement.bindValue(i, values.at(i));
    // Always true, so the call can sit in execute's && chain. Values bind by position, in order.
    return true;
}

} // namespace

Database::Database(std::shared_ptr<Connection> connection)
    : m_connection(std::move(connection)) {}

std::optional<Database> Database::open(const QString& path, QString* error) {
    return open(path, OpenOptions{}, nullptr, error);
}

std::optional<Database> Database::open(const QString& path, const OpenOptions& options,
                                       Failure* failure, QString* error) {
    auto fail = [&](Failure kind, const QString& text) -> std::optional<Database> {
        if (failure)
            *failure = kind;
        setError(error, text);
        return std::nullopt;
    };
    if (failure)
        *failure = Failure::None;
    const QFileInfo info(path);
    if (!info.exists() || !info.isFile())
        return fail(Failure::Missing, QStringLiteral("%1: no such database file").arg(path));

    static std::atomic<int> counter{0};
    auto connection = std::make_shared<Connection>();
    // Each open gets a fresh name such as suite-db-1 or suite-db-2, so two Database objects on one
    // file have separate connections. The counter is atomic.
    connection->name = QStringLiteral("suite-db-%1").arg(++counter);
    connection->path = info.absoluteFilePath();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection->name);
        db.setDatabaseName(connection->path);
        // Two handles on one file (the drills' and a maintenance window's) wait
        // for each other instead of failing at once.
        QString connectOptions =
            QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(options.busyTimeoutMs);
        if (options.readOnly)
            connectOptions += QStringLiteral(";QSQLITE_OPEN_READONLY");
        db.setConnectOptions(connectOptions);
        if (!db.open())
            return fail(failureOf(db.lastError()), db.lastError().text());
        // SQLite opens lazily: read the schema now (and with checkEveryPage
        // every page) so that a damaged or foreign file fails here and not at
        // the first lookup.
        QSqlQuery probe(db);
        if (!probe.exec(QStringLiteral("SELECT count(*) FROM sqlite_master")) || !probe.next())
            return fail(failureOf(probe.lastError()),
                        QStringLiteral("%1: %2").arg(path, probe.lastError().text()));
        if (options.checkEveryPage) {
            QSqlQuery check(db);
            if (!check.exec(QStringLiteral("PRAGMA quick_check")) || !check.next())
                return fail(failureOf(check.lastError()),
                            QStringLiteral("%1: %2").arg(path, check.lastError().text()));
            // quick_check answers ok, or one row per problem. Only the first row is read, and it
            // becomes the error text.
            const QString verdict = check.value(0).toString();
            if (verdict != QLatin1String("ok"))
                return fail(Failure::Damaged, QStringLiteral("%1: %2").arg(path, verdict));
        }
    }
    return Database(std::move(connection));
}

Database::Failure Database::failureOf(const QSqlError& error) {
    // The driver gives SQLite's result code; the low byte is the primary code.
    bool ok = false;
    // Extended result codes carry detail above the low byte. For example, SQLITE_BUSY_RECOVERY is
    // 261, and 261 & 0xff = 5 gives InUse. An empty or non-numeric native code gives Other.
    const int code = error.nativeErrorCode().toInt(&ok) & 0xff;
    if (!ok)
        return Failure::Other;
    switch (code) {
    case 5: // SQLITE_BUSY
    case 6: // SQLITE_LOCKED
        return Failure::InUse;
    case 11: // SQLITE_CORRUPT
    case 26: // SQLITE_NOTADB
        return Failure::Damaged;
    case 13: // SQLITE_FULL
        return Failure::Full;
    case 8: // SQLITE_READONLY
        return Failure::ReadOnly;
    default:
        return Failure::Other;
    }
}

QString Database::failureText(Failure failure, const QString& path) {
    const QString name = QDir::toNativeSeparators(path);
    switch (failure) {
    case Failure::None:
        return QString();
    case Failure::Missing:
        return QStringLiteral("找不到数据文件“%1”").arg(name);
    case Failure::InUse:
        return QStringLiteral("数据文件“%1”正被另一个程序使用").arg(name);
    case Failure::Damaged:
        return QStringLiteral("数据文件“%1”已损坏").arg(name);
    case Failure::Full:
        return QStringLiteral("硬盘空间已满，无法写入数据文件“%1”").arg(name);
    case Failure::ReadOnly:
        return QStringLiteral("数据文件“%1”或它所在的硬盘是写保护的").arg(name);
    case Failure::Other:
        break;
    }
    // Other ends here with the general message.
    return QStringLiteral("无法读写数据文件“%1”").arg(name);
}

namespace {
// The files SQLite keeps beside a database while it changes it.
const QStringList& companionSuffixes() {
    static const QStringList suffixes{QStringLiteral("-journal"), QStringLiteral("-wal"),
                                      QStringLiteral("-shm")};
    return suffixes;
}
} // namespace

QString Database::damagedName(const QString& path, const QDate& day) {
    // The name is the path, then .damaged-, then the day in ISO form. When that name is taken, -2,
    // -3 and so on are appended until one is free.
    const QString base = path + QStringLiteral(".damaged-") + day.toString(Qt::ISODate);
    auto taken = [](const QString& candidate) {
        // A name counts as taken when the file or any of its companion files exists, so setAside
        // never moves a journal over an older one.
        if (QFileInfo::exists(candidate))
            return true;
        for (const QString& suffix : companionSuffixes()) {
            if (QFileInfo::exists(candidate + suffix))
                return true;
        }
        return false;
    };
    QString candidate = base;
    for (int n = 2; taken(candidate); ++n)
        candidate = base + QStringLiteral("-%1").arg(n);
    return candidate;
}

bool Database::setAside(const QString& path, const QString& newPath, QString* error) {
    if (!QFile::rename(path, newPath)) {
        setError(error,
                 QStringLiteral("无法把“%1”改名为“%2”")
                     .arg(QDir::toNativeSeparators(path), QDir::toNativeSeparators(newPath)));
        return false;
    }
    // A journal left beside the old name would be played into a new file of
    // that name; it belongs to the file set aside.
    for (const QString& suffix : companionSuffixes()) {
        // A companion that fails to move is not reported. The call succeeds once the database file
        // itself has moved.
        if (QFileInfo::exists(path + suffix))
            QFile::rename(path + suffix, newPath + suffix);
    }
    return true;
}

bool Database::isOpen() const {
    return m_connection && m_connection->db().isOpen();
}

QString Database::path() const {
    return m_connection ? m_connection->path : QString();
}

void Database::close() {
    // Only this handle lets go. Recordsets and query definitions made from it keep the connection
    // open until they are gone too.
    m_connection.reset();
}

QSqlDatabase Database::connection() const {
    return m_connection ? m_connection->db() : QSqlDatabase();
}

bool Database::execute(const QString& sql, const QVariantList& values, QString* error,
                       Failure* failure) {
    if (failure)
        *failure = Failure::None;
    if (!m_connection) {
        setError(error, QStringLiteral("database is closed"));
        if (failure)
            *failure = Failure::Other;
        return false;
    }
    QSqlQuery statement(m_connection->db());
    if (!statement.prepare(sql) || !bindAll(statement, values) || !statement.exec()) {
        setError(error, statement.lastError().text());
        if (failure)
            *failure = failureOf(statement.lastError());
        return false;
    }
    return true;
}

std::optional<Recordset> Database::openTable(const QString& table, QString* error) const {
    if (!m_connection) {
        setError(error, QStringLiteral("database is closed"));
        return std::nullopt;
    }
    // The table name is pasted into the SQL text, so it must first pass as a plain identifier.
    if (!isSafeIdentifier(table)) {
        setError(error, QStringLiteral("not a table name: %1").arg(table));
        return std::nullopt;
    }
    const QSqlDatabase db = m_connection->db();
    QSqlQuery ids(db);
    ids.setForwardOnly(true);
    // Only rowids are read here, in ascending order. Each row is read later, when it becomes
    // current.
    if (!ids.exec(
            QStringLiteral("SELECT rowid FROM %1 ORDER BY rowid").arg(quotedIdentifier(table)))) {
        setError(error, ids.lastError().text());
        return std::nullopt;
    }
    Recordset rs;
    rs.m_connection = m_connection;
    rs.m_table = table;
    while (ids.next())
        rs.m_rowids.push_back(ids.value(0).toLongLong());

    // Column names come from the table's schema. Lookups use the lower-case name, so "Word" and
    // "WORD" find the same column.
    const QSqlRecord record = db.record(table);
    for (int i = 0; i < record.count(); ++i) {
        rs.m_fieldNames << record.fieldName(i);
        rs.m_columnByName.insert(record.fieldName(i).toLower(), i);
    }
    rs.setPosition(0);
    return rs;
}

std::optional<Recordset> Database::query(const QString& sql, const QVariantList& values,
                                         QString* error) const {
    // A one-off QueryDef, so the statement is prepared for this call only; a kept QueryDef reuses
    // its prepared statement.
    QueryDef def(*this);
    def.setSql(sql);
    return def.open(values, error);
}

bool Database::transaction() {
    return m_connection && m_connection->db().transaction();
}

bool Database::commit(QString* error) {
    if (!m_connection)
        return false;
    QSqlDatabase db = m_connection->db();
    if (!db.commit()) {
        setError(error, db.lastError().text());
        return false;
    }
    return true;
}

bool Database::rollback() {
    return m_connection && m_connection->db().rollback();
}

bool Database::isSafeIdentifier(const QString& name) {
    // A name is a letter or underscore, then up to 63 more letters, digits or underscores, so at
    // most 64 characters. "Words_2" passes; "2Words" and "a b" do not.
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]{0,63}$"));
    return pattern.match(name).hasMatch();
}

QString Database::quotedIdentifier(const QString& name) {
    // Double quotes make the name an SQL identifier rather than a keyword. Names that pass
    // isSafeIdentifier hold no quote that would need doubling.
    return QLatin1Char('"') + name + QLatin1Char('"');
}

QueryDef::QueryDef(Database database)
    : m_database(std::move(database)) {}

QueryDef::~QueryDef() = default;

void QueryDef::setSql(const QString& sql) {
    m_sql = sql;
}

std::optional<Recordset> QueryDef::open(const QVariantList& values, QString* error) {
    if (!m_database.m_connection) {
        setError(error, QStringLiteral("database is closed"));
        return std::nullopt;
    }
    // The prepared statement is reused while the SQL text stays the same. A setSql with new text
    // makes the next open prepare again.
    if (!m_statement || m_preparedSql != m_sql) {
        m_statement = std::make_unique<QSqlQuery>(m_database.m_connection->db());
        m_statement->setForwardOnly(true);
        // Cleared before prepare, so a failed prepare is tried again on the next open instead of
        // the broken statement being run.
        m_preparedSql.clear();
        if (!m_statement->prepare(m_sql)) {
            setError(error, m_statement->lastError().text());
            return std::nullopt;
        }
        m_preparedSql = m_sql;
    }
    bindAll(*m_statement, values);
    if (!m_statement->exec()) {
        setError(error, m_statement->lastError().text());
        return std::nullopt;
    }
    Recordset rs;
    rs.m_connection = m_database.m_connection;
    const QSqlRecord record = m_statement->record();
    for (int i = 0; i < record.count(); ++i) {
        rs.m_fieldNames << record.fieldName(i);
        rs.m_columnByName.insert(record.fieldName(i).toLower(), i);
    }
    // Every result row is copied, so the recordset no longer needs the statement after this call.
    // With no table name, the recordset is read-only.
    while (m_statement->next()) {
        QVariantList row;
        row.reserve(record.count());
        for (int i = 0; i < record.count(); ++i)
            row << m_statement->value(i);
        rs.m_rows.push_back(std::move(row));
    }
    // finish releases the result set, so the same statement can run again with new values on the
    // next open.
    m_statement->finish();
    rs.setPosition(0);
    return rs;
}
