/*
 * Tests the code-book layer through several groups of slots. They cover opening a table and
 * reading entries by zero-based position, and the random position draws driven by seeded or
 * scripted sources. They also pin the per-table rule for which code and text an entry may hold,
 * and the catalogue, largest-number, existence and maintenance-grid queries. The database slots
 * each build their own file through the TesselTest helpers inside one temporary directory owned by
 * the test object, so the file names must differ between slots.
 */
#include "TestSupport.h"
#include "logic/codebook/CodeBook.h"

#include <QTemporaryDir>

#include <set>

class TestCodeBook : public QObject {
    Q_OBJECT

private:
    // Created with the test object and removed with it; unlike a per-test init, it is shared by
    // every slot.
    QTemporaryDir m_dir;

private Q_SLOTS:
    void countAndReadByPosition() {
        const QString path = m_dir.filePath(QStringLiteral("read.dat"));
        // Five rows in which position i holds code "c" plus i and text "字" plus i, as the reads
        // below rely on.
        TesselTest::addCodeBook(path, QStringLiteral("Ci2"), 5);
        auto db = Database::open(path);
        QVERIFY(db);
        auto table = CodeBookTable::open(*db, QStringLiteral("Ci2"));
        QVERIFY(table);
        QCOMPARE(table->count(), 5);
        QCOMPARE(table->entryAt(3)->code, QStringLiteral("c3"));
        QCOMPARE(table->entryAt(0)->text, QStringLiteral("字0"));
        // Position 5 equals the count, one past the last row, and yields nothing.
        QVERIFY(!table->entryAt(5));
        QString error;
        // An unknown table fails the open and fills the optional error text.
        QVERIFY(!CodeBookTable::open(*db, QStringLiteral("nosuch"), &error));
        QVERIFY(!error.isEmpty());
    }

    void distinctDrawStaysBelowTheLastRow() {
        SeededRandom random(42);
        // The fixed seed makes the 200 rounds repeatable; each page of 25 drawn from 30 rows must
        // be distinct and lie in 0 to 28, so row 29, the last, is never drawn.
        for (int round = 0; round < 200; ++round) {
            const auto page = CodeBookDraw::distinctPositions(30, 25, random);
            QVERIFY(page);
            const std::set<int> distinct(page->begin(), page->end());
            QCOMPARE(distinct.size(), size_t(25));
            QVERIFY(*distinct.begin() >= 0);
            QVERIFY(*distinct.rbegin() <= 28);
        }
        // r just below 1 gives N − 2, never N − 1.
        ScriptedRandom high({0.9999999});
        QCOMPARE(CodeBookDraw::distinctPositions(10, 1, high)->front(), 8);
    }

    // Because the last row is never drawn, 50 rows offer only 49 positions. Asking for 50 distinct
    // ones must fail at once instead of redrawing forever, and 51 rows is the smallest table that
    // can serve 50.
    void tooSmallTableIsAnErrorNotALoop() {
        SeededRandom random(1);
        QVERIFY(!CodeBookDraw::distinctPositions(50, 50, random)); // only 49 positions
        QVERIFY(CodeBookDraw::distinctPositions(51, 50, random));
        // An empty table fails.
        QVERIFY(!CodeBookDraw::distinctPositions(0, 1, random));
        // A one-row table is the exception: its only row, position 0, is returned even though the
        // last-row rule would leave none.
        QCOMPARE(CodeBookDraw::distinctPositions(1, 1, random)->front(), 0);
    }

    void keypadAndGameDraws() {
        ScriptedRandom low({0.0, 0.0});
        ScriptedRandom high({0.9999999, 0.9999999});
        // With r at its two extremes, keypad positions in 200 rows span 1 to 195, while game
        // positions cover the whole table, 0 to 199.
        QCOMPARE(CodeBookDraw::keypadPosition(200, low), 1);
        QCOMPARE(CodeBookDraw::keypadPosition(200, high), 195);
        QCOMPARE(CodeBookDraw::gamePosition(200, low), 0);
        QCOMPARE(CodeBookDraw::gamePosition(200, high), 199);
    }

    void entryFitsTable_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("table");
        QTest::addColumn<bool>("fits");
        auto row = [](const char* name, const char* code, const char* text, const char* table,
                      bool fits) {
            QTest::newRow(name) << QString::fromUtf8(code) << QString::fromUtf8(text)
                                << QString::fromUtf8(table) << fits;
        };
        // The rows pin each table's rule: equal4 wants a four-digit code and less4 a shorter one,
        // while more4 takes any code but refuses a phrase.
        row("1234 in equal4", "1234", "的", "equal4", true);
        row("1234 in less4", "1234", "的", "less4", false);
        row("123 in less4", "123", "的", "less4", true);
        row("any code in more4", "27621", "的", "more4", true);
        row("phrase in more4", "1", "学生", "more4", false);
        // The rule lookup is case-sensitive: Ci2jm refuses a three-character phrase, but
        // lower-case ci2jm matches no rule and accepts it.
        row("12 phrase Ci2jm", "12", "学生", "Ci2jm", true);
        row("12 phrase lower-case ci2jm", "12", "学生", "ci2jm", true);
        row("3 chars in lower-case ci2jm", "123", "我们的", "ci2jm", true);
        row("3 chars in Ci2jm", "123", "我们的", "Ci2jm", false);
        // Zi1jm takes one digit with one character but not two digits; Ci1jm refuses a single
        // character, Ci4 refuses three characters, and Cid takes five characters but not four.
        row("Zi1jm", "1", "的", "Zi1jm", true);
        row("Zi1jm two digits", "12", "的", "Zi1jm", false);
        row("Ci1jm single char", "1", "的", "Ci1jm", false);
        row("Ci3", "123456", "计算机", "Ci3", true);
        row("Ci4 wrong length", "123456", "计算机", "Ci4", false);
        row("Cid five", "123456", "中华人民共", "Cid", true);
        row("Cid four", "123456", "中华人民", "Cid", false);
        // Some checks hold for any table: text starting with ASCII, an empty code or an empty text
        // fails. playziku also refuses a seven-digit code and nine characters but takes eight. A
        // table with no rule accepts a six-digit code with three characters.
        row("ASCII first", "1", "a学", "playziku", false);
        row("ASCII first unknown table", "1", "a学", "whatever", false);
        row("7 digits playziku", "1234567", "学", "playziku", false);
        row("9 chars playziku", "1", "一二三四五六七八九", "playziku", false);
        row("8 chars playziku", "1", "一二三四五六七八", "playziku", true);
        row("empty code", "", "学", "playziku", false);
        row("empty text", "1", "", "playziku", false);
        row("unknown table", "999999", "学生们", "mytable", true);
    }

    void entryFitsTable() {
        QFETCH(QString, code);
        QFETCH(QString, text);
        QFETCH(QString, table);
        QFETCH(bool, fits);
        QCOMPARE(EntryFitsTable(code, text, table), fits);
    }

    void catalogueAndMaintenanceQueries() {
        const QString path = m_dir.filePath(QStringLiteral("maint.dat"));
        // An empty Ci2 table, then a catalogue row whose table name has blanks around it, and a
        // Ci2 row numbered 7 whose values hold single quotes; all values go in as bound
        // parameters.
        TesselTest::addCodeBook(path, QStringLiteral("Ci2"), 0);
        TesselTest::runSql(
            path,
            {QStringLiteral("CREATE TABLE TabelName (ShowName TEXT, ActualName TEXT)"),
             QStringLiteral("INSERT INTO TabelName VALUES (?, ?)"),
             QStringLiteral("INSERT INTO Ci2 VALUES (7, ?, ?)")},
            {{},
             {QStringLiteral("二字词组训练"), QStringLiteral("  Ci2 ")},
             {QStringLiteral("12'3"), QStringLiteral("O'学")}});
        auto db = Database::open(path);
        QVERIFY(db);
        const auto catalogue = readCatalogue(*db);
        QVERIFY(catalogue);
        QCOMPARE(catalogue->size(), size_t(1));
        // The stored name "  Ci2 " comes back trimmed.
        QCOMPARE(catalogue->front().actualName, QStringLiteral("Ci2"));

        // maxNumber gives the largest number, gives 0 for an empty table rather than failing, and
        // fails for a name holding a blank.
        QCOMPARE(CodeBookQueries::maxNumber(*db, QStringLiteral("Ci2")).value(), 7);
        QVERIFY(db->execute(QStringLiteral("DELETE FROM Ci2")));
        QCOMPARE(CodeBookQueries::maxNumber(*db, QStringLiteral("Ci2")).value(), 0);
        QVERIFY(!CodeBookQueries::maxNumber(*db, QStringLiteral("Ci2 x")));

        QVERIFY(db->execute(QStringLiteral("INSERT INTO Ci2 VALUES (1, ?, ?)"),
                            {QStringLiteral("12'3"), QStringLiteral("O'学")}));
        // entryExists takes the text before the code. The quote-breaking value below must match
        // nothing, which holds only if the values are not spliced into the SQL text.
        QCOMPARE(CodeBookQueries::entryExists(*db, QStringLiteral("Ci2"), QStringLiteral("O'学"),
                                              QStringLiteral("12'3")),
                 std::optional<bool>(true));
        QCOMPARE(CodeBookQueries::entryExists(*db, QStringLiteral("Ci2"),
                                              QStringLiteral("' OR '1'='1"),
                                              QStringLiteral("' OR '1'='1")),
                 std::optional<bool>(false));

        // gridQuery looks books up by display name only, and its SQL renames the columns to the
        // grid's headers; the table name Ci2 itself is refused.
        const auto grid = CodeBookQueries::gridQuery(QStringLiteral("二字词组训练"));
        auto rows = db->query(grid->sql);
        QVERIFY(rows);
        QCOMPARE(rows->value(QStringLiteral("字或词组")).toString(), QStringLiteral("O'学"));
        QCOMPARE(rows->value(QStringLiteral("Tessel编码")).toString(), QStringLiteral("12'3"));
        QVERIFY(!CodeBookQueries::gridQuery(QStringLiteral("Ci2")));
    }

    // The twelve display names of the maintenance grid and the table each
    // one shows (table names are not case-sensitive in the database).
    void gridQueryOfEachCodeBook_data() {
        QTest::addColumn<QString>("displayName");
        QTest::addColumn<QString>("table");
        const char* books[][2] = {
            {"少于四码汉字", "less4"}, {"四码汉字", "equal4"},  {"进阶汉字", "more4"},
            {"字二键简码", "Zi2jm"},   {"字一键简码", "zi1jm"}, {"词一键简码", "Ci1jm"},
            {"词二键简码", "ci2jm"},   {"二字词组训练", "Ci2"}, {"三字词组训练", "Ci3"},
            {"四字词组训练", "Ci4"},   {"多字词组训练", "Cid"}, {"游戏码本", "playziku"},
        };
        // Each data row is named after its table.
        for (const auto& book : books)
            QTest::newRow(book[1]) << QString::fromUtf8(book[0]) << QString::fromLatin1(book[1]);
    }

    void gridQueryOfEachCodeBook() {
        QFETCH(QString, displayName);
        QFETCH(QString, table);
        const auto grid = CodeBookQueries::gridQuery(displayName);
        QVERIFY(grid);
        // Compared lower-cased only, since the pairs above mix cases.
        QCOMPARE(grid->table.toLower(), table.toLower());
        // Each table holds one row naming itself: the grid shows that row.
        const QString path = m_dir.filePath(QStringLiteral("grid-%1.dat").arg(table));
        // A second, empty table is created first, and the row's text is the table's own name, so
        // reading the wrong table shows up as no row or as the wrong text.
        TesselTest::runSql(path,
                           {QStringLiteral("CREATE TABLE other (number INTEGER, bianma "
                                           "TEXT, wenzhi TEXT)"),
                            QStringLiteral("CREATE TABLE %1 (number INTEGER, bianma TEXT, "
                                           "wenzhi TEXT)")
                                .arg(table),
                            QStringLiteral("INSERT INTO %1 VALUES (5, '12', ?)").arg(table)},
                           {{}, {}, {table}});
        auto db = Database::open(path);
        QVERIFY(db);
        auto rows = db->query(grid->sql);
        QVERIFY(rows);
        QCOMPARE(rows->recordCount(), 1);
        // The number column appears under the 序号 header.
        QCOMPARE(rows->value(QStringLiteral("序号")).toInt(), 5);
        QCOMPARE(rows->value(QStringLiteral("Tessel编码")).toString(), QStringLiteral("12"));
        QCOMPARE(rows->value(QStringLiteral("字或词组")).toString(), table);
    }
};

// Headless main running every private slot of the class.
QTEST_GUILESS_MAIN(TestCodeBook)
#include "TestCodeBook.moc"
