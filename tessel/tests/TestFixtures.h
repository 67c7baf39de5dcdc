/*
 * Builds small SQLite files for the tests. runSql runs a list of prepared statements on a
 * short-lived named connection, with optional positional values bound to each statement. The other
 * helpers use it to create a numbered code-book table or an empty result table, or they write raw
 * bytes to a file.
 */
#pragma once

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QTest>
#include <QVariant>

#include <utility>
#include <vector>

// Small code-book and result databases built by the tests themselves.
namespace TestFixtures {

inline void runSql(const QString& path, const QStringList& statements,
                   const std::vector<QVariantList>& bindsPerStatement = {}) {
    // Every call reuses this one connection name, so the connection has to be removed before the
    // next call adds it again.
    const QString name = QStringLiteral("fixture");
    {
        // The inner scope destroys the database handle and the query before removeDatabase runs,
        // so the connection is no longer in use when it is removed.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        QVERIFY(db.open());
        QSqlQuery q(db);
        for (int i = 0; i < statements.size(); ++i) {
            QVERIFY2(q.prepare(statements[i]), qPrintable(q.lastError().text()));
            // A statement past the end of the bind list, or one with an empty entry, runs with no
            // bound values.
            if (size_t(i) < bindsPerStatement.size())
                for (const QVariant& v : bindsPerStatement[size_t(i)])
                    q.addBindValue(v);
            QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

// A code-book table of n rows with codes "c0".."c(n-1)" and texts "字0"...
inline void addCodeBook(const QString& path, const QString& table, int rows) {
    QStringList sql{
        QStringLiteral("CREATE TABLE %1 (number INTEGER, bianma TEXT, wenzhi TEXT)").arg(table)};
    // The empty first entry belongs to CREATE TABLE and keeps the bind lists aligned with the
    // statements. Numbers start at 1, so i = 0 gives (1, "c0", "字0").
    std::vector<QVariantList> binds{{}};
    for (int i = 0; i < rows; ++i) {
        sql << QStringLiteral("INSERT INTO %1 VALUES (?, ?, ?)").arg(table);
        binds.push_back({i + 1, QStringLiteral("c%1").arg(i), QStringLiteral("字%1").arg(i)});
    }
    runSql(path, sql, binds);
}

inline void makeResultDb(const QString& path) {
    runSql(path, {QStringLiteral("CREATE TABLE resultTable (id INTEGER PRIMARY KEY AUTOINCREMENT, "
                                 "frmName TEXT, startTime TEXT, userTime TEXT, correctness TEXT, "
                                 "typeSpeed TEXT, validity TEXT)")});
}

inline void writeFile(const QString& path, const QByteArray& bytes) {
    // Missing parent folders are created first, and Truncate replaces any earlier content.
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

} // namespace TestFixtures
