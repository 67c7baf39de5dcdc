// The code-book maintenance logic: text files in and out of a book, the
// import in one transaction, and the grid model with its pending changes.
#include "logic/codebook/CodeBook.h"
#include "logic/codebook/CodeBookGrid.h"
#include "logic/codebook/CodeBookTransfer.h"
#include "logic/drills/DrillModel.h"
#include "logic/drills/DrillScreens.h"
#include "tests/TestSupport.h"

#include "platform/GbkText.h"

#include <QSignalSpy>
#include <QTemporaryDir>

#include <sys/stat.h>

using namespace TesselTest;
using namespace CodeBookTransfer;
using namespace Qt::StringLiterals;

namespace {

// Builds import input without a file: every text becomes a line marked as decoded.
std::vector<FileLine> fileLines(const QStringList& texts) {
    std::vector<FileLine> lines;
    for (const QString& text : texts)
        lines.push_back({text, true});
    return lines;
}

// An empty array stands in the expectations for text that GBK cannot hold.
QByteArray gbk(const QString& text) {
    return GbkText::encode(text).value_or(QByteArray());
}

// Makes every insert of the text fail as a full disk would, half-way
// through an import.
void failInsertOf(const QString& path, const QString& table, const QString& text) {
    // The trigger, named fail_ plus the table, aborts each insert whose text equals the given one
    // with a disk-full message. The text is spliced inside quotes, so it must hold none, and the
    // trigger stays until it is dropped by that name.
    runSql(path, {QStringLiteral("CREATE TRIGGER fail_%1 BEFORE INSERT ON %1 WHEN NEW.wenzhi = "
                                 "'%2' BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END")
                      .arg(table, text)});
}

} // namespace

class TestCodeBookTransfer : public QObject {
    Q_OBJECT

private:
    // Replaced in init before every test, which deletes the previous directory, so each test
    // starts with an empty folder and no database file.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_path;

    // qFail records the failure but does not leave the test function, so a default Database is
    // still returned and the caller's next step fails on it.
    Database open() {
        auto db = Database::open(m_path);
        if (!db)
            QTest::qFail("the fixture database does not open", __FILE__, __LINE__);
        return db.value_or(Database());
    }

private Q_SLOTS:
    // init runs before each test function and before each of its data rows.
    void init() {
        m_dir = std::make_unique<QTemporaryDir>();
        m_path = m_dir->filePath(QStringLiteral("qxdb.dat"));
    }

    void linesSplitIntoCodeAndText_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("text");
        // The rows show code and text found in either order, with or without a blank between them.
        // Tabs and the ideographic space U+3000 count as blanks, and a line with only one part
        // leaves the other empty.
        QTest::newRow("text, blank, code") << u"中国 12"_s << u"12"_s << u"中国"_s;
        QTest::newRow("code then text") << u"12中国"_s << u"12"_s << u"中国"_s;
        QTest::newRow("export layout") << u"  5601  中国  "_s << u"5601"_s << u"中国"_s;
        QTest::newRow("text then code") << u"中国5601"_s << u"5601"_s << u"中国"_s;
        QTest::newRow("tab and wide blank") << u"\t中国\u300012 "_s << u"12"_s << u"中国"_s;
        QTest::newRow("text alone") << u"中国"_s << u""_s << u"中国"_s;
        QTest::newRow("code alone") << u"5601"_s << u"5601"_s << u""_s;
        QTest::newRow("blank") << u"   "_s << u""_s << u""_s;
    }

    void linesSplitIntoCodeAndText() {
        QFETCH(QString, line);
        QFETCH(QString, code);
        QFETCH(QString, text);
        const Entry entry = splitLine(line);
        QCOMPARE(entry.code, code);
        QCOMPARE(entry.text, text);
    }

    void exportLinesPadTheCodeToSix() {
        // The code is padded with blanks to six characters, so "12" gets four.
        QCOMPARE(exportLine(QStringLiteral("12"), QStringLiteral("中国")),
                 QStringLiteral("12    中国"));
        QCOMPARE(exportLine(QStringLiteral("324251"), QStringLiteral("学生")),
                 QStringLiteral("324251学生"));
        // A code longer than six gets no blanks.
        QCOMPARE(exportLine(QStringLiteral("1234567"), QStringLiteral("字")),
                 QStringLiteral("1234567字"));
    }

    void exportWritesGbkWithCrLfAndReplacesTheFileWhole() {
        // Two rows, one with a seven-digit code, to show that a long code is written without
        // padding.
        addTable(m_path, QStringLiteral("Ci2"),
                 {{QStringLiteral("5601"), QStringLiteral("中国")},
                  {QStringLiteral("1234567"), QStringLiteral("长码")}});
        const auto lines = bookLines(open(), QStringLiteral("Ci2"));
        QVERIFY(lines);
        const QString file = m_dir->filePath(QStringLiteral("out.txt"));
        // The old file is longer than the new content, so the exact match below proves the file is
        // replaced whole rather than written over in place.
        writeFile(file, QByteArray("old content that must go away completely\r\n"));
        QString error;
        QVERIFY2(CodeBookTransfer::writeFile(file, *lines, &error), qPrintable(error));
        QFile written(file);
        QVERIFY(written.open(QIODevice::ReadOnly));
        // Each line ends in CR LF, the last one included.
        QCOMPARE(written.readAll(), gbk(QStringLiteral("5601  中国\r\n1234567长码\r\n")));
        written.close();

        // A character GBK cannot hold: nothing is written, the file stays.
        QVERIFY(!CodeBookTransfer::writeFile(file, {QStringLiteral("12    中😀")}, &error));
        // The error names the failing line, counted from 1.
        QVERIFY(error.contains(QStringLiteral("第1行")));
        QVERIFY(written.open(QIODevice::ReadOnly));
        QCOMPARE(written.readAll(), gbk(QStringLiteral("5601  中国\r\n1234567长码\r\n")));
        // Only the database and out.txt are in the folder, hidden files included, so the failed
        // write left no temporary file behind.
        QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
    }

    void filesAreReadAsGbkOrUtf8LineByLine() {
        // Each case pairs raw bytes with the encoding decodeLines must report and the lines it
        // must give back.
        struct Case {
            const char* name;
            QByteArray bytes;
            Encoding encoding;
            std::vector<FileLine> lines;
        };
        const QString a = QStringLiteral("5601  中国");
        const QString b = QStringLiteral("学生 324251");
        // The cases are GBK with CR LF; UTF-8 with a BOM, LF and no final line end; and UTF-8
        // without a BOM. A line with bytes invalid in GBK, and a UTF-8 line cut after four bytes
        // (inside its second character), each become an empty undecoded line while their
        // neighbours survive. Then come UTF-16 with the FF FE mark, and plain ASCII, which is
        // reported as GBK, keeps its empty middle line and counts the unterminated last line.
        const std::vector<Case> cases{
            {"GBK, CR LF", gbk(a) + "\r\n" + gbk(b) + "\r\n", Encoding::Gbk, {{a}, {b}}},
            {"UTF-8 with BOM, LF",
             "\xEF\xBB\xBF" + a.toUtf8() + "\n" + b.toUtf8(),
             Encoding::Utf8,
             {{a}, {b}}},
            {"UTF-8 without BOM",
             a.toUtf8() + "\r\n" + b.toUtf8() + "\r\n",
             Encoding::Utf8,
             {{a}, {b}}},
            {"GBK with a damaged line",
             gbk(a) + "\r\n12 \xFF\xFF\r\n" + gbk(b) + "\r\n",
             Encoding::Gbk,
             {{a}, {QString(), false}, {b}}},
            {"UTF-8 with a line cut mid-character",
             a.toUtf8() + "\n" + b.toUtf8().left(4) + "\n" + b.toUtf8() + "\n",
             Encoding::Utf8,
             {{a}, {QString(), false}, {b}}},
            {"UTF-16 with BOM",
             QByteArray("\xFF\xFE") +
                 QByteArray(reinterpret_cast<const char*>((a + QStringLiteral("\r\n") + b).utf16()),
                            (a.size() + 2 + b.size()) * 2),
             Encoding::Utf16,
             {{a}, {b}}},
            {"ASCII only, no final line end",
             "12 ab\r\n\r\n7",
             Encoding::Gbk,
             {{QStringLiteral("12 ab")}, {QString()}, {QStringLiteral("7")}}},
        };
        for (const Case& c : cases) {
            const ImportFile file = decodeLines(c.bytes);
            // The case name labels the encoding and decoded-flag failures, which are checked with
            // QVERIFY2.
            QVERIFY2(file.encoding == c.encoding, c.name);
            QCOMPARE(file.lines.size(), c.lines.size());
            for (size_t i = 0; i < c.lines.size(); ++i) {
                QVERIFY2(file.lines[i].decoded == c.lines[i].decoded, c.name);
                QCOMPARE(file.lines[i].text, c.lines[i].text);
            }
        }
    }

    void exportThenAppendImportAddsNothing() {
        // Thirty rows; the round trip must give back exactly what is stored.
        addTable(m_path, QStringLiteral("Ci2"), phraseRows(30, 2));
        Database db = open();
        const auto lines = bookLines(db, QStringLiteral("Ci2"));
        QVERIFY(lines);
        const QString file = m_dir->filePath(QStringLiteral("ci2.txt"));
        QVERIFY(CodeBookTransfer::writeFile(file, *lines));
        const auto read = readFile(file);
        QVERIFY(read);
        const auto before = storedRows(m_path, QStringLiteral("Ci2"));
        // An append with the book's own name as its rule.
        const auto result = importLines(db, QStringLiteral("Ci2"), QStringLiteral("Ci2"),
                                        read->lines, ImportMode::Append);
        QVERIFY(result);
        QCOMPARE(result->imported, 0);
        QCOMPARE(result->duplicates, 30);
        // The stored rows are unchanged, numbers included.
        QVERIFY(storedRows(m_path, QStringLiteral("Ci2")) == before);
    }

    void overwriteNumbersOnFromTheOldLargest() {
        addTable(m_path, QStringLiteral("Ci2jm"),
                 {{QStringLiteral("12"), QStringLiteral("旧词")},
                  {QStringLiteral("13"), QStringLiteral("旧的")}});
        // The second row is renumbered 120, so the largest number is not the row count.
        runSql(m_path, {QStringLiteral("UPDATE Ci2jm SET number = 120 WHERE wenzhi = '旧的'")});
        Database db = open();
        // Overwrite replaces the old rows, and the new ones are numbered on from the old largest,
        // 120, so they become 121 and 122.
        const auto result = importLines(
            db, QStringLiteral("Ci2jm"), QStringLiteral("Ci2jm"),
            fileLines({QStringLiteral("中国 12"), QStringLiteral("12中国"),
                       QStringLiteral("34 我们"), QStringLiteral("中华人民共和国万岁 56"),
                       QStringLiteral("1234567 太长"), QStringLiteral("ab 字母"),
                       QStringLiteral("单 77"), QStringLiteral(""), QStringLiteral("5 一个")}),
            ImportMode::Overwrite);
        QVERIFY(result);
        // "12中国" repeats "中国 12"; nine characters, seven digits, letters
        // for a code, one character and a one-digit code fail the rule; the
        // blank line is not counted.
        QCOMPARE(result->imported, 2);
        QCOMPARE(result->duplicates, 1);
        QCOMPARE(result->unfit, 5);
        const std::vector<StoredRow> expected{{121, QStringLiteral("12"), QStringLiteral("中国")},
                                              {122, QStringLiteral("34"), QStringLiteral("我们")}};
        QVERIFY(storedRows(m_path, QStringLiteral("Ci2jm")) == expected);

        // Appending numbers on after the new largest; the rule is the
        // catalogue's name, compared exactly (a lower-case name has none).
        const auto appended =
            importLines(db, QStringLiteral("Ci2jm"), QStringLiteral("ci2jm"),
                        fileLines({QStringLiteral("单 77"), QString(), QStringLiteral("x")}),
                        ImportMode::Append);
        QVERIFY(appended);
        // "单 77" fits now because ci2jm has no rule, the empty line is not counted, and "x" is
        // unfit. The new row gets 123, one past the largest, 122.
        QCOMPARE(appended->imported, 1);
        QCOMPARE(appended->unfit, 1);
        QCOMPARE(storedRows(m_path, QStringLiteral("Ci2jm")).back().number, 123);
    }

    void undecodableLinesAreSkippedAndCounted() {
        addTable(m_path, QStringLiteral("Ci2"), {});
        const QString file = m_dir->filePath(QStringLiteral("mixed.txt"));
        // The middle line holds bytes that are not GBK; the lines around it are GBK.
        writeFile(file, gbk(QStringLiteral("5601 中国")) + "\r\n\xFF\xFE\xFF 12\r\n" +
                            gbk(QStringLiteral("我们 34")) + "\r\n");
        const auto read = readFile(file);
        QVERIFY(read);
        Database db = open();
        const auto result = importLines(db, QStringLiteral("Ci2"), QStringLiteral("Ci2"),
                                        read->lines, ImportMode::Append);
        QVERIFY(result);
        QCOMPARE(result->imported, 2);
        // The bad line counts as undecodable, not as unfit, and skipped() reports it among the
        // lines not imported.
        QCOMPARE(result->undecodable, 1);
        QCOMPARE(result->skipped(), 1);
    }

    void aDeviceOrFifoIsNotReadAsABook() {
        const QString fifo = m_dir->filePath(QStringLiteral("fifo.txt"));
        // Opening a FIFO for reading waits for a writer and /dev/zero never ends, so readFile has
        // to refuse anything that is not a regular file before it reads; the message is the same
        // for both.
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        for (const QString& path : {fifo, QStringLiteral("/dev/zero")}) {
            QString error;
            QVERIFY(!readFile(path, &error));
            QCOMPARE(error, QStringLiteral("这不是普通文件（而是设备、管道或套接字），不能读取。"));
        }
    }

    void anImportThatFailsPartWayLeavesTheBookAsItWas_data() {
        QTest::addColumn<bool>("overwrite");
        QTest::newRow("overwrite") << true;
        QTest::newRow("append") << false;
    }

    // The third of four lines trips the trigger after two inserts. In either mode those two rows
    // must be undone, and in overwrite mode the removal of the old rows as well.
    void anImportThatFailsPartWayLeavesTheBookAsItWas() {
        QFETCH(bool, overwrite);
        addTable(m_path, QStringLiteral("Ci2"), phraseRows(20, 2));
        failInsertOf(m_path, QStringLiteral("Ci2"), QStringLiteral("失败"));
        const auto before = storedRows(m_path, QStringLiteral("Ci2"));
        Database db = open();
        QString error;
        const auto result =
            importLines(db, QStringLiteral("Ci2"), QStringLiteral("Ci2"),
                        fileLines({QStringLiteral("5601 中国"), QStringLiteral("3245 学生"),
                                   QStringLiteral("1111 失败"), QStringLiteral("2222 以后")}),
                        overwrite ? ImportMode::Overwrite : ImportMode::Append, &error);
        QVERIFY(!result);
        // The database's error text is passed on to the caller.
        QVERIFY2(error.contains(QStringLiteral("disk is full")), qPrintable(error));
        QVERIFY(storedRows(m_path, QStringLiteral("Ci2")) == before);
        // The handle is usable afterwards: no transaction was left open.
        QVERIFY(importLines(db, QStringLiteral("Ci2"), QStringLiteral("Ci2"),
                            fileLines({QStringLiteral("5601 中国")}), ImportMode::Append));
        QCOMPARE(storedRows(m_path, QStringLiteral("Ci2")).size(), before.size() + 1);
    }

    // An import tells how far it is and can be cancelled on the way; a
    // cancel, even after the last line, leaves the book as it was. A line
    // repeated in the file counts as a duplicate.
    void anImportCanBeCancelledOnTheWay() {
        addTable(m_path, QStringLiteral("Ci2"), phraseRows(20, 2));
        const auto before = storedRows(m_path, QStringLiteral("Ci2"));
        QStringList texts;
        // 1500 distinct lines use codes 100000 to 101499 and two-character texts. The first
        // character cycles through 100 code points (i % 100) and the second steps every 100 lines
        // (i / 100), so no pair repeats.
        for (int i = 0; i < 1500; ++i)
            texts << QStringLiteral("%1 %2%3")
                         .arg(100000 + i)
                         .arg(QChar(char16_t(0x4E00 + i % 100)))
                         .arg(QChar(char16_t(0x4E00 + i / 100)));
        // The first line is added again, making 1501 lines with one duplicate inside the file.
        texts << texts.front();
        const auto lines = fileLines(texts);
        Database db = open();
        // The callback returns false to cancel, first when 1024 lines are done and then only after
        // all 1501; either way the book must be unchanged.
        for (const qsizetype stopAt : {qsizetype(1024), qsizetype(1501)}) {
            QList<qsizetype> told;
            const auto result =
                importLines(db, QStringLiteral("Ci2"), QStringLiteral("Ci2"), lines,
                            ImportMode::Overwrite, nullptr, [&](qsizetype done, qsizetype total) {
                                told << done;
                                // Continuing also requires the reported total to include the
                                // repeated line.
                                return total == 1501 && done < stopAt;
                            });
            QVERIFY(result && result->cancelled);
            // Progress reports stop at the call that cancelled.
            QCOMPARE(told.back(), stopAt);
            QVERIFY(storedRows(m_path, QStringLiteral("Ci2")) == before);
        }
        // A run that always continues imports the 1500 distinct lines and counts the repeat as a
        // duplicate of an earlier line in the same file.
        const auto done =
            importLines(db, QStringLiteral("Ci2"), QStringLiteral("Ci2"), lines, ImportMode::Append,
                        nullptr, [](qsizetype, qsizetype) { return true; });
        QVERIFY(done && !done->cancelled);
        QCOMPARE(done->imported, 1500);
        QCOMPARE(done->duplicates, 1);
        QCOMPARE(storedRows(m_path, QStringLiteral("Ci2")).size(), before.size() + 1500);
    }

    void theDuplicateCheckBindsItsValues() {
        addTable(m_path, QStringLiteral("playziku"),
                 {{QStringLiteral("12"), QStringLiteral("甲'")}});
        Database db = open();
        // The first line repeats the stored row, whose text ends in a quote; the second holds
        // quote-breaking characters and must be stored exactly as written.
        const auto result = importLines(
            db, QStringLiteral("playziku"), QStringLiteral("playziku"),
            fileLines({QStringLiteral("12 甲'"), QStringLiteral("12 乙'='")}), ImportMode::Append);
        QVERIFY(result);
        QCOMPARE(result->duplicates, 1);
        QCOMPARE(result->imported, 1);
        QCOMPARE(storedRows(m_path, QStringLiteral("playziku")).back().text,
                 QStringLiteral("乙'='"));
        // A table name carrying SQL fails the import outright, even with no lines to import.
        QVERIFY(!importLines(db, QStringLiteral("playziku; DROP TABLE x"), QString(), {},
                             ImportMode::Append));
    }

    void aDrillOpenedAfterAnImportDrawsTheNewEntries() {
        // Twenty old rows, then five imported after them.
        const Rows old = phraseRows(20, 2);
        addTable(m_path, QStringLiteral("Ci2"), old);
        Database db = open();
        const QStringList added{QStringLiteral("5601 中国"), QStringLiteral("3245 学生"),
                                QStringLiteral("2772 老师"), QStringLiteral("6080 黑板"),
                                QStringLiteral("1010 三三")};
        const auto result = importLines(db, QStringLiteral("Ci2"), QStringLiteral("Ci2"),
                                        fileLines(added), ImportMode::Append);
        QVERIFY(result);
        QCOMPARE(result->imported, 5);

        TesselState state;
        Environment env;
        // A reset environment is prepared on a fresh state, pointed at the test folder and given
        // its own connection to the book, which already holds the committed import.
        env.reset();
        env.prepare(state);
        state.appFolder = m_dir->path() + QLatin1Char('/');
        state.codeBookDb = open();
        // The first four slots of the page fall on the imported rows.
        std::vector<int> positions{20, 21, 22, 23};
        // Twelve more positions, 0 to 11, bring the page to sixteen.
        for (int p = 0; p < 12; ++p)
            positions.push_back(p);
        state.setRandom(std::make_unique<ScriptedRandom>(drawsOf(25, positions)));
        const auto config =
            DrillScreens::config(QStringLiteral("Frmcizu2"), QStringLiteral("二字词组训练"));
        QVERIFY(config);
        RecordingOwner owner;
        DrillModel drill(*config, state, owner);
        QCOMPARE(drill.load(), DrillModel::LoadResult::Ok);
        // 25 rows: the twenty old ones plus the five imported.
        QCOMPARE(drill.recordCount(), 25);
        drill.start();
        // One slot for each scripted position.
        QCOMPARE(drill.slots().size(), size_t(16));
        const QString expected[] = {QStringLiteral("中国"), QStringLiteral("学生"),
                                    QStringLiteral("老师"), QStringLiteral("黑板")};
        for (int i = 0; i < 4; ++i)
            QCOMPARE(drill.slots()[size_t(i)].target, expected[i]);
        // The slot carries the code stored with the imported text.
        QCOMPARE(drill.slots()[0].code, QStringLiteral("5601"));
    }

    void theGridKeepsChangesUntilTheyAreStored() {
        addTable(m_path, QStringLiteral("Ci2"),
                 {{QStringLiteral("5601"), QStringLiteral("中国")},
                  {QStringLiteral("3245"), QStringLiteral("学生")},
                  {QStringLiteral("2772"), QStringLiteral("老师")}});
        Database db = open();
        CodeBookGridModel model;
        // The model opens by display name only; given the table name it fails and holds no book.
        QVERIFY(!model.open(db, QStringLiteral("Ci2"), QStringLiteral("Ci2")));
        QVERIFY(!model.hasBook());
        QVERIFY(model.open(db, QStringLiteral("二字词组训练"), QStringLiteral("Ci2")));
        QCOMPARE(model.rowCount(), 3);
        QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("序号"));
        QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Tessel编码"));
        QCOMPARE(model.headerData(2, Qt::Horizontal).toString(), QStringLiteral("字或词组"));
        QCOMPARE(model.data(model.index(1, 2)).toString(), QStringLiteral("学生"));
        // The number column shows the stored number, which addTable counts from 1.
        QCOMPARE(model.data(model.index(1, 0)).toInt(), 2);

        // Read-only: nothing changes.
        QVERIFY(!(model.flags(model.index(0, 1)) & Qt::ItemIsEditable));
        QVERIFY(!model.setData(model.index(0, 1), QStringLiteral("1111")));
        QVERIFY(!model.removeRows(0, 1));

        model.setWritable(true);
        // Once the model is writable, the text becomes editable but the number column still does
        // not.
        QVERIFY(!(model.flags(model.index(0, 0)) & Qt::ItemIsEditable));
        QVERIFY(model.flags(model.index(0, 2)) & Qt::ItemIsEditable);
        // Edits that break the Ci2 rule are refused with this signal, and they leave both the
        // value and the clean state as they were.
        QSignalSpy refused(&model, &CodeBookGridModel::changeRefused);
        QVERIFY(!model.setData(model.index(0, 2), QStringLiteral("中")));      // one character
        QVERIFY(!model.setData(model.index(0, 1), QStringLiteral("1234567"))); // seven digits
        QCOMPARE(refused.size(), 2);
        QCOMPARE(model.data(model.index(0, 2)).toString(), QStringLiteral("中国"));
        QVERIFY(!model.isDirty());

        QVERIFY(model.setData(model.index(0, 2), QStringLiteral("中华")));
        // The removed row leaves the view at once, so the first added entry lands at row 2. Added
        // numbers go on from the largest, 3, giving 4 and 5.
        QVERIFY(model.removeRows(1, 1));
        const auto added = model.addEntry(QStringLiteral("6080"), QStringLiteral("黑板"));
        const auto second = model.addEntry(QStringLiteral("1010"), QStringLiteral("三三"));
        QCOMPARE(added, std::optional<int>(2));
        QCOMPARE(model.data(model.index(*added, 0)).toInt(), 4);
        QCOMPARE(model.data(model.index(*second, 0)).toInt(), 5);
        // The edited row is flagged as pending until it is stored.
        QVERIFY(model.data(model.index(0, 1), CodeBookGridModel::PendingRole).toBool());
        QVERIFY(model.isDirty());
        QCOMPARE(storedRows(m_path, QStringLiteral("Ci2")).size(), size_t(3)); // nothing stored

        // A failing store changes nothing and keeps the changes.
        failInsertOf(m_path, QStringLiteral("Ci2"), QStringLiteral("三三"));
        QString error;
        // The insert of 三三 aborts, and the edit and the removal are not stored either: the store
        // is all or nothing.
        QVERIFY(!model.submitAll(&error));
        QVERIFY(model.isDirty());
        QCOMPARE(storedRows(m_path, QStringLiteral("Ci2"))[0].text, QStringLiteral("中国"));
        // The trigger name follows failInsertOf's pattern of fail_ plus the table.
        runSql(m_path, {QStringLiteral("DROP TRIGGER fail_Ci2")});

        // The kept changes are stored on the second try.
        QVERIFY2(model.submitAll(&error), qPrintable(error));
        QVERIFY(!model.isDirty());
        const std::vector<StoredRow> expected{{1, QStringLiteral("5601"), QStringLiteral("中华")},
                                              {3, QStringLiteral("2772"), QStringLiteral("老师")},
                                              {4, QStringLiteral("6080"), QStringLiteral("黑板")},
                                              {5, QStringLiteral("1010"), QStringLiteral("三三")}};
        // Row 2 is gone, row 1 holds the edit, and the added rows keep numbers 4 and 5.
        QVERIFY(storedRows(m_path, QStringLiteral("Ci2")) == expected);
        QCOMPARE(model.rowCount(), 4);

        // Dropped changes go.
        QVERIFY(model.removeRows(0, 4));
        // revertAll brings back the four stored rows.
        model.revertAll();
        QCOMPARE(model.rowCount(), 4);
        QVERIFY(!model.isDirty());
    }

    void twoRowsAlikeAreStoredApart() {
        // The tables have no key: a change to one of two equal rows must not
        // reach the other.
        addTable(m_path, QStringLiteral("Ci2"),
                 {{QStringLiteral("5601"), QStringLiteral("中国")},
                  {QStringLiteral("5601"), QStringLiteral("中国")}});
        // Both rows now match in every column.
        runSql(m_path, {QStringLiteral("UPDATE Ci2 SET number = 1")});
        Database db = open();
        CodeBookGridModel model;
        QVERIFY(model.open(db, QStringLiteral("二字词组训练"), QStringLiteral("Ci2")));
        model.setWritable(true);
        // Only the second row's code changes; the first keeps 5601.
        QVERIFY(model.setData(model.index(1, 1), QStringLiteral("5602")));
        QVERIFY(model.submitAll());
        const auto rows = storedRows(m_path, QStringLiteral("Ci2"));
        QCOMPARE(rows[0].code, QStringLiteral("5601"));
        QCOMPARE(rows[1].code, QStringLiteral("5602"));
        // Removing the first of the once-equal rows leaves the edited one.
        QVERIFY(model.removeRows(0, 1));
        QVERIFY(model.submitAll());
        QCOMPARE(storedRows(m_path, QStringLiteral("Ci2")).size(), size_t(1));
        QCOMPARE(storedRows(m_path, QStringLiteral("Ci2"))[0].code, QStringLiteral("5602"));
    }
};

QTEST_GUILESS_MAIN(TestCodeBookTransfer)
#include "TestCodeBookTransfer.moc"
