/*
 * Checks the statistics logic without windows: the character and word tables built from a text and
 * its per-character tags, the key counts of each input scenario derived from them, the learner's
 * figures, the GBK report text, and the checks and code proposals for custom words. Each slot gets
 * a fresh temporary folder holding a small code database from exampleRows, with a CodeLookup
 * opened on it. Tags hold one digit per character: words alternate 0 and 1, symbols and blanks are
 * 2, and letters and digits are 4. For example, 0010021144 reads 我们 是 学生 。 我们 a b.
 */
#include "CleaveTestSupport.h"
#include "cleave_test_paths.h"
#include "logic/CleaveState.h"
#include "logic/CodeLookup.h"
#include "logic/CustomWords.h"
#include "logic/KeyCounts.h"
#include "logic/Statistics.h"
#include "logic/TextStatistics.h"

#include "platform/GbkText.h"

#include <QTemporaryDir>
#include <QTest>

using namespace CleaveTestSupport;

namespace {

// Every scenario's total is the sum of its parts.
void verifyTotals(const KeyCountArray& counts) {
    // For every scenario, rows(s) lists indices into counts: entry 0 is the total and the rest are
    // its parts.
    for (int s = 0; s < KeyCounts::kScenarios; ++s) {
        const auto& rows = KeyCounts::rows(s);
        int sum = 0;
        // Starts at 1 so the total is not added to itself.
        for (size_t i = 1; i < rows.size(); ++i)
            sum += counts[size_t(rows[i])];
        QCOMPARE(counts[size_t(rows[0])], sum);
    }
}

// Reports are GBK text with CRLF line ends, so splitting leaves an empty string after the last
// line break.
QStringList reportLines(const QByteArray& bytes) {
    return GbkText::decode(bytes).split(QStringLiteral("\r\n"));
}

} // namespace

class TestStatistics : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<CodeLookup> m_lookup;

private Q_SLOTS:
    void init() {
        m_dir = std::make_unique<QTemporaryDir>();
        // Points the XDG data folder into the temporary folder, so data paths resolve there for
        // this slot.
        qputenv("XDG_DATA_HOME", m_dir->filePath(QStringLiteral("xdg")).toUtf8());
        const QString db = m_dir->filePath(QStringLiteral("jtdb.dat"));
        makeCodeDb(db, exampleRows());
        m_lookup = CodeLookup::open(db, [](const QString&) { return QString(); });
        QVERIFY(m_lookup);
    }
    void cleanup() {
        // The lookup is reset before the folder, so it is closed before its database file is
        // deleted.
        m_lookup.reset();
        m_dir.reset();
    }

    void theCharacterTableCountsWhatIsNotALetterOrDigit() {
        const auto table =
            TextStatistics::BuildCharTable(QStringLiteral("我们a1是我。Z"), m_lookup.get());
        QCOMPARE(table.size(), size_t(4));
        QCOMPARE(table[0].text, QStringLiteral("我"));
        QCOMPARE(table[0].count, 2);
        QCOMPARE(table[0].code, QStringLiteral("2355"));
        QCOMPARE(table[0].shortCode, QString()); // jm1 and jm2 both " "
        QCOMPARE(table[2].shortCode, QStringLiteral("6"));
        QCOMPARE(table[3].text, QStringLiteral("。"));
        // 。 has no code in the database, so its code is empty.
        QCOMPARE(table[3].code, QString());
    }

    void wordClassesRepeatsAndLongWords() {
        // No Chinese word: five empty classes.
        const WordTable none =
            TextStatistics::BuildWordTable(QStringLiteral("。ab"), QStringLiteral("244"), nullptr);
        for (int k = 1; k <= 5; ++k)
            QCOMPARE(none.count(k), 0);
        // Two neighbouring one-character words are two entries; a repeated
        // word one entry; six characters fall in class 5.
        const WordTable t =
            TextStatistics::BuildWordTable(QStringLiteral("是我是我们。我们一二三四五六"),
                                           QStringLiteral("01011200111111"), m_lookup.get());
        // count(k) is the number of distinct words in class k, taken from classes[k-1].
        QCOMPARE(t.count(1), 2);
        QCOMPARE(t.classes[0][0].text, QStringLiteral("是")); // 是 twice, first after sorting
        QCOMPARE(t.classes[0][0].count, 2);
        QCOMPARE(t.count(2), 1);
        QCOMPARE(t.classes[1][0].count, 2);
        QCOMPARE(t.count(5), 1);
        QCOMPARE(t.classes[4][0].text, QStringLiteral("一二三四五六"));
    }

    void wholeTextKeyCounts() {
        // 我们(2 occ.) 是 学生 。 ab: words with and without short codes,
        // one-character words with a short code.
        const QString text = QStringLiteral("我们是学生。我们ab");
        const QString tags = QStringLiteral("0010021144");
        const auto chars = TextStatistics::BuildCharTable(text, m_lookup.get());
        const auto words = TextStatistics::BuildWordTable(text, tags, m_lookup.get());
        const KeyCountArray k = KeyCounts::wholeText(chars, words, 1, 2);
        verifyTotals(k);
        // Characters: 我×2 (4 keys), 们×2 (4 keys, short 1), 是 (4, short 1),
        // 学 (3), 生 (3); 。 has no code.
        QCOMPARE(k[1], 2 * 4 + 2 * 4 + 4 + 3 + 3);
        QCOMPARE(k[2], 1);
        QCOMPARE(k[3], 2 * 7);
        // Indices 20 to 23 count letters and digits in the four scenarios: here a and b, two each.
        QCOMPARE(k[20], 2);
        QCOMPARE(k[5], 2 * 4 + 3 + 3); // 我 学 生: standard codes
        QCOMPARE(k[6], 2 * 1 + 1);     // 们 是: short codes
        // Words: 是 is a one-character word with a short code.
        QCOMPARE(k[10], 4);         // 字键数 of 是
        QCOMPARE(k[11], 2 * 6 + 6); // 我们 twice, 学生
        QCOMPARE(k[16], 1);         // 字简码键数 of 是
        QCOMPARE(k[17], 2);         // 学生's short code 32
        QCOMPARE(k[15], 2 * 6);     // 我们 has none
        QCOMPARE(k[12], 1);         // the text's symbols
        QCOMPARE(k[13], 2 * 4);
        QCOMPARE(k[22], 2);
        QCOMPARE(k[23], 2);
    }

    void typedTextKeyCounts() {
        // A blank costs nothing; a symbol run without code is one key a
        // symbol; letters and digits count alike in every scenario.
        const QString typed = QStringLiteral("是 我们。。a1是");
        // The two literals form one string of nine tags, one for each of the typed characters 是,
        // blank, 我, 们, 。, 。, a, 1, 是.
        const QString tags = QStringLiteral("02112244"
                                            "0");
        auto tables = KeyCounts::BuildTypedTables(typed, tags, m_lookup.get());
        QCOMPARE(tables.TypedAlnumCount, 2);
        const KeyCountArray k = KeyCounts::typedText(tables);
        verifyTotals(k);
        // a and 1 give two keys in each of the four scenarios.
        for (int i : {20, 21, 22, 23})
            QCOMPARE(k[size_t(i)], 2);
        QCOMPARE(k[2], 2);  // 。 twice, the blank free
        QCOMPARE(k[12], 2); // the run 。。 : two keys
        QCOMPARE(k[18], 2);
        QCOMPARE(k[10], 2 * 4); // 是 twice
        QCOMPARE(k[16], 2 * 1);
        QCOMPARE(k[11], 6);
        QCOMPARE(k[15], 6);
        QCOMPARE(k[13], 2 * 3);
        QCOMPARE(k[19], 2 * 3);

        // A failed segmentation: the whole text is one class-5 item without
        // codes, typed as symbols.
        auto failed = KeyCounts::BuildTypedTables(QStringLiteral("我们是a"), QString(4, QChar(0)),
                                                  m_lookup.get());
        QCOMPARE(failed.TypedWordTable.count(4), 1);
        const KeyCountArray f = KeyCounts::typedText(failed);
        verifyTotals(f);
        // Each of the four characters is typed as a symbol at one key each, so 4.
        QCOMPARE(f[12], 4);
        QCOMPARE(f[22], 0);
    }

    void userKeysAreBuiltOncePerTest() {
        CleaveState state;
        state.appFolder = QStringLiteral(CLEAVE_DICT_DIR "/");
        // Nothing has been typed yet: the result is empty and userKeysDone stays unset.
        QVERIFY(!Statistics::userKeys(state, m_lookup.get())); // nothing typed
        QVERIFY(!state.record.userKeysDone);
        state.record.passedText = QStringLiteral("我们是学生");
        const auto first = Statistics::userKeys(state, m_lookup.get());
        QVERIFY(first);
        QVERIFY(state.record.userKeysDone);
        verifyTotals(*first);
        // The second opening reuses the tables: no lookup needed.
        const auto again = Statistics::userKeys(state, nullptr);
        QCOMPARE(*again, *first);
        // A new test clears the flag: the tables are built afresh.
        state.record.userKeysDone = false;
        state.record.passedText = QStringLiteral("学生");
        const auto other = Statistics::userKeys(state, m_lookup.get());
        QVERIFY(*other != *first);
    }

    void learnerFiguresCorrectTheOpenUnit() {
        CleaveState state;
        state.userKeyTotal = 77;
        // Without typed characters typed is false, and userKeyTotal is left as it was.
        QCOMPARE(Statistics::learnerFigures(state).typed, false);
        QCOMPARE(state.userKeyTotal, 77); // kept without typed characters
        state.record.rightCount = 8;
        state.record.wrongCount = 1;
        // Index i counts units of i+1 characters, so 1×1 + 2×2 = 5 characters.
        state.record.unitCounts = {1, 2, 0, 0, 0}; // 5 characters in closed units
        state.record.keyCount = 20;
        // total = 8 + 1 = 9, the open unit holds 9 − 5 = 4 characters and is added at index 3, and
        // the average is 20 / 9 = 2.222, shown as 2.22.
        const auto f = Statistics::learnerFigures(state);
        QCOMPARE(f.total, 9);
        QCOMPARE(f.units, (std::array<int, 5>{1, 2, 0, 1, 0})); // 4 open characters
        QCOMPARE(f.average, QStringLiteral("2.22"));
        QCOMPARE(state.userAvgKeys, 2.22);
    }

    void theReportFollowsItsFlags() {
        CleaveState state;
        state.record.hanziCount = 5;
        state.record.symbolCount = 1;
        state.record.timeUsedMs = 65'000;
        state.rightRateText = QStringLiteral("100.00%");
        state.speedText = QStringLiteral("5字/分");
        state.effSpeedText = QStringLiteral("5字/分");
        // The report is ready only once resultShown is set.
        QVERIFY(!Statistics::reportReady(state));
        state.record.resultShown = true;
        QVERIFY(Statistics::reportReady(state));
        // Before the detailed statistics the report ends after line 11.
        QStringList lines = reportLines(Statistics::report(state));
        QCOMPARE(lines.size(), 14); // 11 lines, two empty ones, the end
        QCOMPARE(lines[0], QStringLiteral("以下是关于文本和用户技术的基本信息："));
        QCOMPARE(lines[1], QString());
        QCOMPARE(lines[3], QStringLiteral("文本中的总字数：6"));
        QCOMPARE(lines[7], QStringLiteral("用户所用时间：0:01:05"));
        QCOMPARE(lines[12], QString());

        // With the tables, both key sections.
        state.testText = QStringLiteral("我们是学生。");
        state.textTags = QStringLiteral("001002");
        Statistics::buildTextStatistics(state, m_lookup.get());
        Statistics::textKeys(state);
        state.record.userKeysDone = true;
        lines = reportLines(Statistics::report(state));
        // Word rows show the word, its count, its code and, where one exists, its short code: 我们
        // has none, and 学生 has 32.
        QVERIFY(lines.contains(QStringLiteral("     我们       1      235272       ")));
        QVERIFY(lines.contains(QStringLiteral("     学生       1      324251       32")));
        const qsizetype keys = lines.indexOf(QStringLiteral("关于全部文本的键数信息："));
        QVERIFY(keys > 0);
        // Within the key section, a scenario's total keys sit at +2 and its letters and digits at
        // +5, a blank follows at +7, and the last scenario's function keys sit at +28.
        QCOMPARE(lines[keys + 2],
                 QStringLiteral("单字标准码输入时的总键数：%1").arg(state.textKeyCounts[0]));
        QCOMPARE(lines[keys + 5], QStringLiteral("单字标准码输入时的字母数字数：0"));
        QCOMPARE(lines[keys + 7], QString()); // after the first scenario
        QCOMPARE(lines[keys + 28],
                 QStringLiteral("词组简码输入时的功能键数：%1").arg(state.textKeyCounts[19]));
        QVERIFY(lines.contains(QStringLiteral("用户输入时的平均击键数/字：0")));
        QVERIFY(lines.contains(QStringLiteral("以下是关于用户所输入的文本的键数信息：")));
        QVERIFY(Statistics::report(state).contains("\r\n"));
        QVERIFY(!Statistics::report(state).contains("\n\n")); // CR LF only
    }

    void theCommandLineReportOpensATextAsTheWindowDoes() {
        CleaveState state;
        state.appFolder = m_dir->filePath(QStringLiteral("app/"));
        QDir().mkpath(state.appFolder);
        // The data files are linked from CLEAVE_DATA_DIR into the app folder that the file report
        // reads from.
        for (const char* f : {"newdata.dat", "newnumber.dat", "qiyi_qx.dat", "jtdb.dat"})
            QVERIFY(QFile::link(QStringLiteral(CLEAVE_DATA_DIR "/") + QString::fromLatin1(f),
                                state.appFolder + QString::fromLatin1(f)));
        const QString text = m_dir->filePath(QStringLiteral("text.txt"));
        writeFile(text, GbkText::encodeLossy(QStringLiteral(
                            "我们是学生，我们爱学习。今天天气很好，我们去公园玩ABC123。")));
        const QString out = m_dir->filePath(QStringLiteral("report.txt"));
        QString error;
        QVERIFY2(Statistics::reportForFile(state, text, out, &error), qPrintable(error));
        const QStringList lines = reportLines(readFile(out));
        // Nobody typed, so the right rate is 0.00% and the user's section is absent.
        QVERIFY(lines.contains(QStringLiteral("正确率：0.00%")));
        QVERIFY(lines.contains(QStringLiteral("关于全部文本的键数信息：")));
        QVERIFY(lines.contains(QStringLiteral("用户输入的总字数：0")));
        QVERIFY(!lines.contains(QStringLiteral("以下是关于用户所输入的文本的键数信息：")));
        // Letters and digits filtered, as the open dialog does with both filters on.
        QVERIFY(lines.contains(QStringLiteral("文本中的字母数字数：0")));
        // Too short a text is refused.
        writeFile(text, "abc");
        // A text of only abc is refused, and the report fails.
        QVERIFY(!Statistics::reportForFile(state, text, out, &error));
    }

    void customWordsAreCheckedBeforeTheyAreStored_data() {
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("refused");
        QTest::newRow("fine") << QStringLiteral("学而时习") << QStringLiteral("32") << false;
        QTest::newRow("empty word") << QString() << QStringLiteral("32") << true;
        // A seven-digit code is refused while a two-digit one passes, and a word of 21 characters
        // is refused while 20 passes.
        QTest::newRow("seven digits")
            << QStringLiteral("学习") << QStringLiteral("1234567") << true;
        QTest::newRow("letters in the code")
            << QStringLiteral("学习") << QStringLiteral("12a") << true;
        QTest::newRow("ten zeros")
            << QStringLiteral("学习") << QStringLiteral("0000000000") << true;
        QTest::newRow("21 characters") << QString(21, QChar(u'学')) << QStringLiteral("1") << true;
        QTest::newRow("20 characters") << QString(20, QChar(u'学')) << QStringLiteral("1") << false;
        QTest::newRow("blank") << QStringLiteral("学 习") << QStringLiteral("1") << true;
        QTest::newRow("outside GBK") << QStringLiteral("学😀") << QStringLiteral("1") << true;
    }

    void customWordsAreCheckedBeforeTheyAreStored() {
        QFETCH(QString, word);
        QFETCH(QString, code);
        QFETCH(bool, refused);
        // refusal returns an empty string for an accepted word and code, and otherwise a reason.
        QCOMPARE(!CustomWords::refusal(word, code).isEmpty(), refused);
    }

    void noCodeIsProposedForAWordWithAnUncodedCharacter_data() {
        QTest::addColumn<QString>("word");
        QTest::addColumn<bool>("libraryAvailable");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("uncoded");
        QTest::newRow("every character coded")
            << QStringLiteral("不仅仅") << true << QStringLiteral("102727") << QString();
        // The library codes the leading coded characters: 学丂 would get 学's.
        QTest::newRow("uncoded last")
            << QStringLiteral("学丂") << true << QString() << QStringLiteral("丂");
        QTest::newRow("uncoded first")
            << QStringLiteral("丂学") << true << QString() << QStringLiteral("丂");
        QTest::newRow("a letter") << QStringLiteral("学A不") << true << QString()
                                  << QStringLiteral("A");
        QTest::newRow("no library") << QStringLiteral("学丂") << false << QString() << QString();
    }

    void noCodeIsProposedForAWordWithAnUncodedCharacter() {
        QFETCH(QString, word);
        QFETCH(bool, libraryAvailable);
        QFETCH(QString, code);
        QFETCH(QString, uncoded);
        // Codes as the library gives them: words from their leading coded
        // characters, single characters their own.
        const QHash<QString, QString> codes{{QStringLiteral("不仅仅"), QStringLiteral("102727")},
                                            {QStringLiteral("学丂"), QStringLiteral("774")},
                                            {QStringLiteral("学A不"), QStringLiteral("774")},
                                            {QStringLiteral("不"), QStringLiteral("109")},
                                            {QStringLiteral("仅"), QStringLiteral("2724")},
                                            {QStringLiteral("学"), QStringLiteral("7740")}};
        // As the rows show, a code is proposed only when every single character looks up
        // non-empty; a whole-word code alone, such as 774 for 学丂, is not enough. When the library
        // returns nullopt, neither a code nor an uncoded character is reported.
        const auto proposal =
            CustomWords::proposeCode(word, [&](const QString& text) -> std::optional<QString> {
                if (!libraryAvailable)
                    return std::nullopt;
                return codes.value(text);
            });
        QCOMPARE(proposal.code, code);
        QCOMPARE(proposal.uncoded, uncoded);
    }

    void wordListsAndCandidates() {
        // Quoted and unquoted lines are both read, blank lines are skipped, and a comma splits
        // 生活,"是" into two words.
        QCOMPARE(CustomWords::readWordList(GbkText::encodeLossy(
                     QStringLiteral("\"我们\"\r\n\"学生\"\r\n\r\n生活,\"是\"\r\n"))),
                 (QStringList{QStringLiteral("我们"), QStringLiteral("学生"),
                              QStringLiteral("生活"), QStringLiteral("是")}));
        // Splits on blanks, drops empty pieces and keeps the first of any duplicates, in order.
        QCOMPARE(CustomWords::distinctWords(QStringLiteral(" 学我  是学 学我 ")),
                 (QStringList{QStringLiteral("学我"), QStringLiteral("是学")}));
        // Tags 0011011 give 我们 学我 是 学我; only 学我 lacks a code, and it is listed once, followed by a
        // blank.
        QCOMPARE(CustomWords::uncodedWords(QStringLiteral("我们学我是学我"),
                                           QStringLiteral("0011011"), *m_lookup),
                 QStringLiteral("学我 "));
    }
};

QTEST_GUILESS_MAIN(TestStatistics)
#include "TestStatistics.moc"
