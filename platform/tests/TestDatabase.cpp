/*
 * Qt Test cases for the database layer and its helpers, run against SQLite files in one temporary
 * folder shared by all cases. makeDatabase builds a small Ci2 table of three rows through its own
 * named Qt SQL connection. The cases open those files with Database::open and check failure kinds,
 * setting damaged files aside, moving and editing recordsets, reusing queries, refusing table
 * names, GBK conversions and seeding user data folders. Each case uses its own file name, so no
 * case depends on another's files.
 */
#include "platform/DataFolders.h"
#include "platform/Database.h"
#include "platform/GbkText.h"
#include "platform/Recordset.h"

#include <QDate>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

class TestDatabase : public QObject {
    Q_OBJECT

private:
    // The rows get numbers 1, 2 and 3 in insertion order. Later cases rely on that order and on 3
    // being the largest number.
    QString makeDatabase(const QString& name) {
        const QString path = m_dir.filePath(name);
        {
            QSqlDatabase db =
                QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("setup"));
            db.setDatabaseName(path);
            db.open();
            QSqlQuery q(db);
            q.exec(QStringLiteral("CREATE TABLE Ci2 (number INTEGER, bianma TEXT, wenzhi TEXT)"));
            const char* rows[][2] = {{"325251", "学生"}, {"1212", "一一"}, {"4455", "老师"}};
            int n = 1;
            for (auto& row : rows) {
                q.prepare(QStringLiteral("INSERT INTO Ci2 VALUES (?, ?, ?)"));
                q.addBindValue(n++);
                q.addBindValue(QString::fromUtf8(row[0]));
                q.addBindValue(QString::fromUtf8(row[1]));
                q.exec();
            }
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("setup"));
        return path;
    }

    QTemporaryDir m_dir;

private Q_SLOTS:
    void missingAndDamagedFilesFailAtOpen() {
        QString error;
        const QString missing = m_dir.filePath(QStringLiteral("nothere.dat"));
        QVERIFY(!Database::open(missing, &error));
        // Opening a missing path must fail without leaving a newly created empty database behind.
        QVERIFY(!QFile::exists(missing)); // never created by accident
        QVERIFY(!error.isEmpty());

        QFile junk(m_dir.filePath(QStringLiteral("junk.dat")));
        QVERIFY(junk.open(QIODevice::WriteOnly));
        // 4096 bytes of 'x' carry no SQLite header, so open must refuse them.
        junk.write(QByteArray(4096, 'x'));
        junk.close();
        QVERIFY(!Database::open(junk.fileName(), &error));
    }

    void failuresSayWhatStandsInTheWay() {
        Database::Failure failure = Database::Failure::None;
        Database::OpenOptions quick;
        // A short busy timeout keeps the locked-file check fast.
        quick.busyTimeoutMs = 50;
        QVERIFY(!Database::open(m_dir.filePath(QStringLiteral("none.dat")), quick, &failure));
        QCOMPARE(failure, Database::Failure::Missing);

        QFile junk(m_dir.filePath(QStringLiteral("junk2.dat")));
        QVERIFY(junk.open(QIODevice::WriteOnly));
        junk.write(QByteArray(4096, 'x'));
        junk.close();
        QVERIFY(!Database::open(junk.fileName(), quick, &failure));
        QCOMPARE(failure, Database::Failure::Damaged);

        // Locked by another connection: in use, not damaged.
        const QString locked = makeDatabase(QStringLiteral("locked.dat"));
        {
            QSqlDatabase holder =
                QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("holder"));
            holder.setDatabaseName(locked);
            QVERIFY(holder.open());
            // An exclusive transaction on another connection keeps Database::open from reading the
            // file, and the expected kind is InUse, not Damaged.
            QVERIFY(QSqlQuery(holder).exec(QStringLiteral("BEGIN EXCLUSIVE")));
            QVERIFY(!Database::open(locked, quick, &failure));
            QCOMPARE(failure, Database::Failure::InUse);
            holder.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("holder"));
        // Once the holder is closed and removed, the same file opens with no failure.
        QVERIFY(Database::open(locked, quick, &failure));
        QCOMPARE(failure, Database::Failure::None);

        // A damaged page past the schema is found only when every page is read.
        const QString broken = makeDatabase(QStringLiteral("broken.dat"));
        QFile file(broken);
        QVERIFY(file.open(QIODevice::ReadWrite));
        const qint64 pageSize = 4096;
        // The file needs at least two pages, so that overwriting the second one leaves the first
        // page, with the schema, intact.
        QVERIFY(file.size() >= 2 * pageSize);
        file.seek(pageSize);
        file.write(QByteArray(pageSize, '\xAA'));
        file.close();
        // A default open does not reach the overwritten page and succeeds; with checkEveryPage
        // set, the damage is found.
        QVERIFY(Database::open(broken, quick, &failure));
        quick.checkEveryPage = true;
        QVERIFY(!Database::open(broken, quick, &failure));
        QCOMPARE(failure, Database::Failure::Damaged);
        // failureText puts the given path into the message.
        QCOMPARE(Database::failureText(failure, QStringLiteral("/d/x.dat")),
                 QStringLiteral("数据文件“/d/x.dat”已损坏"));
    }

    void damagedFilesAreSetAsideWithTheirJournal() {
        const QString path = m_dir.filePath(QStringLiteral("aside.dat"));
        QFile::remove(path);
        // Both the database and its -journal file exist, each holding its own name as content.
        for (const QString& name : {path, path + QStringLiteral("-journal")}) {
            QFile f(name);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(name.toUtf8());
        }
        const QDate day(2026, 5, 1);
        // damagedName appends ".damaged-" and the given day to the path.
        const QString kept = Database::damagedName(path, day);
        QCOMPARE(kept, path + QStringLiteral(".damaged-2026-05-01"));
        QVERIFY(Database::setAside(path, kept));
        QVERIFY(!QFile::exists(path));
        QVERIFY(!QFile::exists(path + QStringLiteral("-journal")));
        QVERIFY(QFile::exists(kept));
        QVERIFY(QFile::exists(kept + QStringLiteral("-journal")));
        // With the first name now taken, the next name gets "-2" added.
        QCOMPARE(Database::damagedName(path, day), path + QStringLiteral(".damaged-2026-05-01-2"));
        QString error;
        // The database was already moved away, so this setAside has nothing to move and must fail
        // with a message.
        QVERIFY(!Database::setAside(path, kept + QStringLiteral("-3"), &error));
        QVERIFY(error.startsWith(QStringLiteral("无法把")));
    }

    void tableRecordsetWalksInStoredOrder() {
        auto db = Database::open(makeDatabase(QStringLiteral("walk.dat")));
        QVERIFY(db);
        // The table name is given in another letter case, and field names are too below; both
        // lookups ignore case.
        auto rs = db->openTable(QStringLiteral("ci2"));
        QVERIFY(rs);
        rs->moveLast();
        rs->moveFirst();
        QCOMPARE(rs->recordCount(), 3);
        // From the first row, move(2) lands on the third row.
        rs->move(2);
        QCOMPARE(rs->value(QStringLiteral("WENZHI")).toString(), QStringLiteral("老师"));
        rs->moveNext();
        QVERIFY(rs->isEof());
        rs->moveFirst();
        // Moving before the first row sets BOF instead of wrapping round.
        rs->movePrevious();
        QVERIFY(rs->isBof());
        rs->moveFirst();
        QStringList all;
        // Walking from the first row to EOF yields the rows in insertion order.
        for (; !rs->isEof(); rs->moveNext())
            all << rs->value(QStringLiteral("Bianma")).toString();
        QCOMPARE(all, (QStringList{QStringLiteral("325251"), QStringLiteral("1212"),
                                   QStringLiteral("4455")}));
    }

    void addEditDeleteAndApostrophes() {
        auto db = Database::open(makeDatabase(QStringLiteral("edit.dat")));
        QVERIFY(db);
        auto rs = db->openTable(QStringLiteral("Ci2"));
        QVERIFY(rs);
        // Apostrophes, a closing parenthesis and a statement separator must survive as plain data
        // through addNew/update, query parameters and execute.
        const QString tricky = QStringLiteral("it's 学'); DROP TABLE Ci2; --");
        rs->addNew();
        rs->setValue(QStringLiteral("number"), 4);
        rs->setValue(QStringLiteral("bianma"), QStringLiteral("12'34"));
        rs->setValue(QStringLiteral("wenzhi"), tricky);
        QString error;
        // QVERIFY2 prints the error text from update if it fails.
        QVERIFY2(rs->update(&error), qPrintable(error));
        QCOMPARE(rs->recordCount(), 4);

        auto found = db->query(
            QStringLiteral("SELECT wenzhi, bianma FROM Ci2 WHERE wenzhi = ? AND bianma = ?"),
            {tricky, QStringLiteral("12'34")});
        QVERIFY(found);
        QCOMPARE(found->recordCount(), 1);
        QCOMPARE(found->value(QStringLiteral("wenzhi")).toString(), tricky);

        rs->moveFirst();
        // The first row is edited in place, so the count stays at 4.
        QVERIFY(rs->edit());
        rs->setValue(QStringLiteral("wenzhi"), QStringLiteral("学习"));
        QVERIFY(rs->update());
        // execute with bound values adds a fifth row, "O'Brien", alongside the open recordset.
        QVERIFY(
            db->execute(QStringLiteral("INSERT INTO Ci2 (number, bianma, wenzhi) VALUES (?, ?, ?)"),
                        {5, QStringLiteral("9"), QStringLiteral("O'Brien")}));

        // Delete the first row: it stays current until the next move, which
        // reaches the row that followed it.
        rs->moveFirst();
        QVERIFY(rs->remove());
        rs->moveNext();
        QCOMPARE(rs->value(QStringLiteral("bianma")).toString(), QStringLiteral("1212"));

        // A fresh table recordset sees the five rows minus the removed one, with the row added by
        // execute last.
        auto reopened = db->openTable(QStringLiteral("Ci2"));
        QCOMPARE(reopened->recordCount(), 4);
        reopened->moveLast();
        QCOMPARE(reopened->value(QStringLiteral("wenzhi")).toString(), QStringLiteral("O'Brien"));
    }

    void queryDefIsReusedAcrossLookups() {
        auto db = Database::open(makeDatabase(QStringLiteral("query.dat")));
        QVERIFY(db);
        // One QueryDef serves several open calls with different parameters, and then again with
        // new SQL.
        QueryDef def(*db);
        // The column alias is a Chinese name, and value finds the column by that alias.
        def.setSql(QStringLiteral("SELECT bianma AS 编码 FROM Ci2 WHERE wenzhi = ?"));
        auto hit = def.open({QStringLiteral("老师")});
        QVERIFY(hit);
        QCOMPARE(hit->recordCount(), 1);
        QCOMPARE(hit->value(QStringLiteral("编码")).toString(), QStringLiteral("4455"));
        auto miss = def.open({QStringLiteral("不在")});
        QVERIFY(miss);
        // A lookup with no match still gives a valid recordset: zero records, already at EOF.
        QCOMPARE(miss->recordCount(), 0);
        QVERIFY(miss->isEof());
        def.setSql(QStringLiteral("SELECT max(number) AS maxValue FROM Ci2"));
        auto max = def.open();
        // The alias is looked up in upper case. The largest of the three seeded numbers is 3.
        QCOMPARE(max->value(QStringLiteral("MAXVALUE")).toInt(), 3);
    }

    void unsafeTableNamesAreRefused() {
        auto db = Database::open(makeDatabase(QStringLiteral("names.dat")));
        QString error;
        // A name containing a statement separator is refused with an error. The plain name still
        // opens afterwards, which shows the table was not dropped.
        QVERIFY(!db->openTable(QStringLiteral("Ci2; DROP TABLE Ci2"), &error));
        QVERIFY(db->openTable(QStringLiteral("Ci2")));
    }

    void gbkText() {
        // encode returns nullopt when a character has no GBK form, while encodeLossy writes '?' in
        // its place.
        QCOMPARE(GbkText::encode(QStringLiteral("的a")).value(), QByteArray("\xB5\xC4"
                                                                            "a"));
        QVERIFY(!GbkText::encode(QStringLiteral("😀")));
        QCOMPARE(GbkText::encodeLossy(QStringLiteral("a😀b")), QByteArray("a?b"));
        QCOMPARE(GbkText::decode(QByteArray("\xD1\xA7\xC9\xFA")), QStringLiteral("学生"));
        // isDoubleByteLead looks only at the first character. It is true for a Chinese character
        // or full-width punctuation, and false for a leading ASCII letter or an empty string.
        QVERIFY(GbkText::isDoubleByteLead(QStringLiteral("学a")));
        QVERIFY(GbkText::isDoubleByteLead(QStringLiteral("，")));
        QVERIFY(!GbkText::isDoubleByteLead(QStringLiteral("a学")));
        QVERIFY(!GbkText::isDoubleByteLead(QString()));
        QCOMPARE(GbkText::decodeStrict(QByteArray("\xD1\xA7"
                                                  "a"))
                     .value(),
                 QStringLiteral("学a"));
        // decodeStrict refuses a double-byte character cut off at the end and bytes that are not
        // valid GBK.
        QVERIFY(!GbkText::decodeStrict(QByteArray("\xD1\xA7\xC9"))); // truncated
        QVERIFY(!GbkText::decodeStrict(QByteArray("\xFF\xFF")));
        // isGb2312 accepts ASCII mixed with simplified characters. It rejects a character that is
        // in GBK but not in GB2312, and one outside GBK altogether.
        QVERIFY(GbkText::isGb2312(QStringLiteral("学生a")));
        QVERIFY(!GbkText::isGb2312(QStringLiteral("學"))); // GBK, not GB2312
        QVERIFY(!GbkText::isGb2312(QStringLiteral("😀")));
    }

    void seedingKeepsUserFiles() {
        // Two fresh folders stand for the installed data and the user's data.
        QTemporaryDir installed;
        QTemporaryDir user;
        QDir(installed.path()).mkpath(QStringLiteral("images"));
        auto write = [](const QString& path, const QByteArray& bytes) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(bytes);
        };
        write(installed.filePath(QStringLiteral("qxdb.dat")), "installed");
        write(installed.filePath(QStringLiteral("images/a.gif")), "gif");
        write(user.filePath(QStringLiteral("qxdb.dat")), "mine");
        // seed copies only what the user folder lacks. The user's own qxdb.dat keeps its content,
        // while images/a.gif is copied along with its subfolder.
        QVERIFY(DataFolders::seed(installed.path(), user.path()));
        QFile mine(user.filePath(QStringLiteral("qxdb.dat")));
        QVERIFY(mine.open(QIODevice::ReadOnly));
        QCOMPARE(mine.readAll(), QByteArray("mine"));
        QVERIFY(QFile::exists(user.filePath(QStringLiteral("images/a.gif"))));
        // A root path already ends in a slash and gets no second one.
        QCOMPARE(DataFolders::withTrailingSlash(QStringLiteral("/")), QStringLiteral("/"));
        QCOMPARE(DataFolders::withTrailingSlash(QStringLiteral("/a")), QStringLiteral("/a/"));
    }
};

// Runs the cases under a QCoreApplication, without a GUI.
QTEST_GUILESS_MAIN(TestDatabase)
#include "TestDatabase.moc"
