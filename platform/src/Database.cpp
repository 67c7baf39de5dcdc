#include "platform/Database.h"

#include "platform/Recordset.h"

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
    return true;
}

} // namespace

Database::Database(std::shared_ptr<Connection> connection)
    : m_connection(std::move(connection)) {}

std::optional<Database> Database::open(const QString& path, QString* error) {
    const QFileInfo info(path);
    if (!info.exists() || !info.isFile()) {
        setError(error, QStringLiteral("%1: no such database file").arg(path));
        return std::nullopt;
    }

    static std::atomic<int> counter{0};
    auto connection = std::make_shared<Connection>();
    connection->name = QStringLiteral("suite-db-%1").arg(++counter);
    connection->path = info.absoluteFilePath();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection->name);
        db.setDatabaseName(connection->path);
        // Two handles on one file (the drills' and a maintenance window's) wait
        // for each other instead of failing at once.
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
        if (!db.open()) {
            setError(error, db.lastError().text());
            return std::nullopt;
        }
        // SQLite opens lazily: read the schema now so that a damaged or foreign
        // file fails here and not at the first lookup.
        QSqlQuery probe(db);
        if (!probe.exec(QStringLiteral("SELECT count(*) FROM sqlite_master")) || !probe.next()) {
            setError(error, QStringLiteral("%1: %2").arg(path, probe.lastError().text()));
            return std::nullopt;
        }
    }
    return Database(std::move(connection));
}

bool Database::isOpen() const {
    return m_connection && m_connection->db().isOpen();
}

QString Database::path() const {
    return m_connection ? m_connection->path : QString();
}

void Database::close() {
    m_connection.reset();
}

QSqlDatabase Database::connection() const {
    return m_connection ? m_connection->db() : QSqlDatabase();
}

bool Database::execute(const QString& sql, const QVariantList& values, QString* error) {
    if (!m_connection) {
        setError(error, QStringLiteral("database is closed"));
        return false;
    }
    QSqlQuery statement(m_connection->db());
    if (!statement.prepare(sql) || !bindAll(statement, values) || !statement.exec()) {
        setError(error, statement.lastError().text());
        return false;
    }
    return true;
}

std::optional<Recordset> Database::openTable(const QString& table, QString* error) const {
    if (!m_connection) {
        setError(error, QStringLiteral("database is closed"));
        return std::nullopt;
    }
    if (!isSafeIdentifier(table)) {
        setError(error, QStringLiteral("not a table name: %1").arg(table));
        return std::nullopt;
    }
    const QSqlDatabase db = m_connection->db();
    QSqlQuery ids(db);
    ids.setForwardOnly(true);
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
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]{0,63}$"));
    return pattern.match(name).hasMatch();
}

QString Database::quotedIdentifier(const QString& name) {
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
    if (!m_statement || m_preparedSql != m_sql) {
        m_statement = std::make_unique<QSqlQuery>(m_database.m_connection->db());
        m_statement->setForwardOnly(true);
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
    while (m_statement->next()) {
        QVariantList row;
        row.reserve(record.count());
        for (int i = 0; i < record.count(); ++i)
            row << m_statement->value(i);
        rs.m_rows.push_back(std::move(row));
    }
    m_statement->finish();
    rs.setPosition(0);
    return rs;
}
