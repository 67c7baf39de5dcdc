#pragma once

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QTest>
#include <QVariant>

#include <vector>

#include <sys/stat.h>

// Small code databases and files built by the tests themselves.
namespace CleaveTestSupport {

struct CodeRow {
    QString hz;
    QString srm;
    QString jm1 = QStringLiteral(" ");
    QString jm2 = QStringLiteral(" ");
};

// A "jtdb.dat" with jtzi, jtci0-jtci9 and jmzici. Characters go to jtzi, words
// to the jtci table of their first character's first code digit; every row
// with a short code also goes to jmzici.
inline void makeCodeDb(const QString& path, const std::vector<CodeRow>& rows) {
    QFile::remove(path);
    const QString name = QStringLiteral("cleave-fixture");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        QVERIFY(db.open());
        // One transaction: one write to the disk instead of one a statement.
        QVERIFY(db.transaction());
        QSqlQuery q(db);
        QStringList tables{QStringLiteral("jtzi"), QStringLiteral("jmzici")};
        for (int d = 0; d < 10; ++d)
            tables << QStringLiteral("jtci%1").arg(d);
        for (const QString& t : tables)
            QVERIFY2(
                q.exec(QStringLiteral("CREATE TABLE %1 (hz TEXT, srm TEXT, jm1 TEXT, jm2 TEXT)")
                           .arg(t)),
                qPrintable(q.lastError().text()));
        auto insert = [&](const QString& table, const CodeRow& r) {
            QVERIFY(q.prepare(QStringLiteral("INSERT INTO %1 VALUES (?, ?, ?, ?)").arg(table)));
            q.addBindValue(r.hz);
            q.addBindValue(r.srm);
            q.addBindValue(r.jm1);
            q.addBindValue(r.jm2);
            QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
        };
        QHash<QChar, QString> charCodes;
        for (const CodeRow& r : rows) {
            if (r.hz.size() == 1)
                charCodes.insert(r.hz.at(0), r.srm);
        }
        for (const CodeRow& r : rows) {
            if (r.hz.size() == 1)
                insert(QStringLiteral("jtzi"), r);
            else
                insert(QStringLiteral("jtci") + charCodes.value(r.hz.at(0)).left(1), r);
            if (r.jm1 != QStringLiteral(" ") || r.jm2 != QStringLiteral(" "))
                insert(QStringLiteral("jmzici"), r);
        }
        QVERIFY(db.commit());
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

// The rows the examples use: 我们 是 学生 coded, 。 not; 是 and 们 have short codes.
inline std::vector<CodeRow> exampleRows() {
    return {{QStringLiteral("我"), QStringLiteral("2355")},
            {QStringLiteral("们"), QStringLiteral("2722"), QStringLiteral("2")},
            {QStringLiteral("是"), QStringLiteral("6080"), QStringLiteral("6")},
            {QStringLiteral("学"), QStringLiteral("324")},
            {QStringLiteral("生"), QStringLiteral("251")},
            {QStringLiteral("我们"), QStringLiteral("235272")},
            {QStringLiteral("学生"), QStringLiteral("324251"), QStringLiteral(" "),
             QStringLiteral("32")},
            {QStringLiteral("他"), QStringLiteral("2421")},
            {QStringLiteral("他's"), QStringLiteral("999")}};
}

inline void writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
}

// A FIFO at path: opening it for reading blocks until a writer comes.
inline void makeFifo(const QString& path) {
    QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
}

inline QByteArray readFile(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

} // namespace CleaveTestSupport
