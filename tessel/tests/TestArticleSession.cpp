// The article test's logic and library: layout, judging, keys and scrolling,
// the clock and the end, importing and deleting articles.
#include "logic/drills/ArticleImport.h"
#include "logic/drills/ArticleLibrary.h"
#include "logic/drills/ArticleSession.h"
#include "logic/progress/ProgressRecorder.h"
#include "tests/TestSupport.h"

#include "platform/GbkText.h"
#include "platform/Recordset.h"

#include <QTest>

#include <sys/stat.h>

using namespace TesselTest;
using namespace Qt::StringLiterals;

namespace {

// Records what the test asks of its window.
class RecordingArticleOwner final : public ArticleSessionOwner, public ScriptedExitQuestion {
public:
    struct Finish {
        double minutes;
        int typed;
        int correct;
        QString clock; // the clock when the test ended
        float correctness, typingSpeed, effectiveSpeed;
    };
    RecordingArticleOwner(TesselState& state, const ArticleSession*& test)
        : m_state(state)
        , m_test(test) {}
    void markStart() override { ++starts; }
    void finish(double minutes, int typed, int correct) override {
        finishes.push_back({minutes, typed, correct, m_test->clockText(), m_state.correctness,
                            m_state.typingSpeed, m_state.effectiveSpeed});
    }
    bool confirmExit() override { return answerExit(); }

    int starts = 0;
    std::vector<Finish> finishes;

private:
    TesselState& m_state;
    const ArticleSession*& m_test;
};

using J = ArticleSession::Judgement;

// Judgements of positions 1..n as a string: "." untyped, "+" right, "x" wrong.
QString judgements(const ArticleSession& test, int n) {
    QString s;
    for (int i = 1; i <= n; ++i)
        s += test.judgement(i) == J::Right   ? QLatin1Char('+')
             : test.judgement(i) == J::Wrong ? QLatin1Char('x')
                                             : QLatin1Char('.');
    return s;
}

} // namespace

class TestArticleSession : public QObject {
    Q_OBJECT

private:
    Environment m_env;
    std::unique_ptr<TesselState> m_state;
    const ArticleSession* m_current = nullptr;
    std::unique_ptr<RecordingArticleOwner> m_owner;

    std::unique_ptr<ArticleSession> makeTest(bool smallSet) {
        auto test = std::make_unique<ArticleSession>(smallSet, *m_state, *m_owner);
        m_current = test.get();
        return test;
    }

    // A running test of the large set on a 772 × 610 viewport (20 columns of
    // 38 pixels, rows of 57).
    std::unique_ptr<ArticleSession> started(const QString& article,
                                            const QString& limit = u"60"_s) {
        auto test = makeTest(false);
        test->start(article, limit);
        test->layOut(770, 608);
        return test;
    }

private Q_SLOTS:
    void init() {
        m_env.reset();
        m_state = std::make_unique<TesselState>();
        m_env.prepare(*m_state);
        m_state->exerciseName = QStringLiteral("Tessel文章测试");
        m_owner = std::make_unique<RecordingArticleOwner>(*m_state, m_current);
    }

    void timeLimits_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("limit");
        QTest::newRow("ten") << u"10"_s << u"10"_s;
        QTest::newRow("empty") << u""_s << u"60"_s;
        QTest::newRow("zero") << u"0"_s << u"60"_s;
        QTest::newRow("not a number") << u"ab"_s << u"60"_s;
        QTest::newRow("negative") << u"-5"_s << u"60"_s;
        QTest::newRow("fraction") << u"2.7"_s << u"2"_s;
        QTest::newRow("beyond sixty") << u"99"_s << u"99"_s;
    }
    void timeLimits() {
        QFETCH(QString, box);
        QFETCH(QString, limit);
        QCOMPARE(ArticleSession::normalisedLimit(box), limit);
    }

    void aLongArticleIsCutAndLaidOut_data() {
        QTest::addColumn<bool>("smallSet");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("cellWidth");
        QTest::addColumn<int>("rowHeight");
        QTest::addColumn<int>("rows");
        // (770 − 10) / 20 = 38, 57; (590 − 5) / 15 = 39, 58.5 → 58 (half to even).
        QTest::newRow("large") << false << 770 << 38 << 57 << 24;
        QTest::newRow("small") << true << 590 << 39 << 58 << 32;
        // (775 − 10) / 20 = 38.25 → 38; (745 − 10) / 20 = 36.75 → 37, 55.5 → 56.
        QTest::newRow("large, rounding") << false << 745 << 37 << 56 << 24;
    }
    void aLongArticleIsCutAndLaidOut() {
        QFETCH(bool, smallSet);
        QFETCH(int, width);
        QFETCH(int, cellWidth);
        QFETCH(int, rowHeight);
        QFETCH(int, rows);
        auto test = makeTest(smallSet);
        const QString article = chineseText(500);
        test->start(article, QStringLiteral("10"));
        test->layOut(width, 600);
        QCOMPARE(test->length(), 480);
        QCOMPARE(test->text(), article.left(480));
        QCOMPARE(test->columns(), smallSet ? 15 : 20);
        QCOMPARE(test->cellWidth(), cellWidth);
        QCOMPARE(test->rowHeight(), rowHeight);
        const int columns = test->columns();
        QCOMPARE(test->cell(1), QRect(0, 0, cellWidth, rowHeight / 2));
        QCOMPARE(test->cell(columns + 2), QRect(cellWidth, rowHeight, cellWidth, rowHeight / 2));
        QCOMPARE(test->cell(480).top(), (rows - 1) * rowHeight);
        QCOMPARE(test->gridHeight(), (rows - 1) * rowHeight + 2 * rowHeight);
        QCOMPARE(test->scrollRange(), (test->gridHeight() - 600) / rowHeight);
        QVERIFY(test->scrollBarShown());
        QCOMPARE(test->scroll(), 0);
        QCOMPARE(test->cursorPos(), 1);
        QCOMPARE(test->marker(), QPoint(0, rowHeight / 2));
        QCOMPARE(m_owner->starts, 1);
        QCOMPARE(m_env.switches, QStringList{QStringLiteral("t")});

        // A short article fits: no scrolling.
        test->start(chineseText(30), QStringLiteral("10"));
        test->layOut(width, 600);
        QCOMPARE(test->length(), 30);
        QCOMPARE(test->scrollRange(), 0);
        QVERIFY(!test->scrollBarShown());
    }

    void typingJudgesEveryDeliveredCharacter() {
        const QString article = QStringLiteral("我们的学校在城市的东边");
        auto test = started(article);
        // A phrase delivered at once judges several characters and moves the
        // marker past all of them.
        test->type(QStringLiteral("我们"));
        QCOMPARE(test->cursorPos(), 3);
        QCOMPARE(judgements(*test, 4), QStringLiteral("++.."));
        // A wrong character, and a right one in the same change.
        test->type(QStringLiteral("地学"));
        QCOMPARE(judgements(*test, 5), QStringLiteral("++x+."));
        QCOMPARE(test->marker().x(), 4 * test->cellWidth());

        // Backspace over a red character makes it black again: neither typed
        // nor right.
        test->press(ArticleSession::Key::Left);
        test->press(ArticleSession::Key::Backspace);
        QCOMPARE(test->cursorPos(), 3);
        QCOMPARE(judgements(*test, 5), QStringLiteral("++.+."));
        // Judged again after moving back: the new colour.
        test->type(QStringLiteral("的"));
        QCOMPARE(judgements(*test, 4), QStringLiteral("++++"));
    }

    void typingAtTheLastCharacter() {
        auto test = started(QStringLiteral("春夏秋冬"));
        test->type(QStringLiteral("春夏秋"));
        QCOMPARE(test->cursorPos(), 4);
        // Further characters of a change are ignored; later input judges the
        // last character again, and the marker stays there.
        test->type(QStringLiteral("东南西"));
        QCOMPARE(judgements(*test, 4), QStringLiteral("+++x"));
        QCOMPARE(test->cursorPos(), 4);
        test->type(QStringLiteral("冬"));
        QCOMPARE(judgements(*test, 4), QStringLiteral("++++"));
        QCOMPARE(test->cursorPos(), 4);
    }

    void codesThatDifferBy288AreRight() {
        const auto code = [](const QString& c) { return *ArticleSession::ansiCode(c); };
        QCOMPARE(code(QStringLiteral("A")), 65);
        QCOMPARE(code(QStringLiteral("啊")), int(qint16(0xB0A1)));
        // Two characters whose GBK codes lie 288 (0x120) apart.
        const QString first = *GbkText::decodeStrict(QByteArray("\xB0\xA1"));
        const QString second = *GbkText::decodeStrict(QByteArray("\xB1\xC1"));
        QVERIFY(ArticleSession::matches(second, first));
        QVERIFY(ArticleSession::matches(first, second));
        QVERIFY(!ArticleSession::matches(*GbkText::decodeStrict(QByteArray("\xB1\xC2")), first));
        // A character GBK cannot encode matches only itself.
        QVERIFY(!ArticleSession::matches(QStringLiteral("😀"), first));
        QVERIFY(ArticleSession::matches(QStringLiteral("😀"), QStringLiteral("😀")));
        QVERIFY(!ArticleSession::matches(QStringLiteral("a"), QStringLiteral("A")));
    }

    void keysAtTheEdgesAndTheScrollThatFollows() {
        // 480 characters: 24 rows of 20, 57 pixels a row, a viewport of 608
        // (a little more than ten rows): (23 × 57 + 2 × 57 − 608) / 57 = 14 rows
        // of scroll range.
        auto test = started(chineseText(480));
        QCOMPARE(test->scrollRange(), 14);
        using K = ArticleSession::Key;
        // At the start nothing goes before the first character.
        for (K key : {K::Left, K::Up, K::Backspace}) {
            test->press(key);
            QCOMPARE(test->cursorPos(), 1);
        }
        // Down a row at a time: the grid scrolls once the marker reaches the
        // last row shown (its top below 608 − 2 × 57 = 494 plus the scroll).
        for (int row = 1; row <= 8; ++row) {
            test->press(K::Down);
            QCOMPARE(test->cursorPos(), 1 + 20 * row);
            QCOMPARE(test->scroll(), 0);
        }
        test->press(K::Down); // row 9: its marker at 9 × 57 + 28 = 541 > 494
        QCOMPARE(test->cursorPos(), 181);
        QCOMPARE(test->scroll(), 1);
        test->press(K::Down);
        QCOMPARE(test->scroll(), 2);
        test->press(K::Right);
        QCOMPARE(test->cursorPos(), 202);
        // Down to the last rows: the scroll stops at its range.
        for (int i = 0; i < 12; ++i)
            test->press(K::Down);
        QCOMPARE(test->cursorPos(), 442);
        QCOMPARE(test->scroll(), 14);
        test->press(K::Down);
        QCOMPARE(test->cursorPos(), 462);
        QCOMPARE(test->scroll(), 14);
        // Fewer than a row left: Down goes to the last character; Right
        // stays there.
        test->press(K::Down);
        QCOMPARE(test->cursorPos(), 480);
        test->press(K::Right);
        QCOMPARE(test->cursorPos(), 480);
        // Up a row; then back to the top, the grid scrolling up as the marker
        // passes the first row shown.
        test->press(K::Up);
        QCOMPARE(test->cursorPos(), 460);
        for (int i = 0; i < 30; ++i)
            test->press(K::Up);
        QCOMPARE(test->cursorPos(), 20);
        QCOMPARE(test->scroll(), 0);

        // The scroll bar dragged away from the marker: the next key brings the
        // marker back into view.
        test->setScroll(14);
        QCOMPARE(test->scroll(), 14);
        test->press(K::Left);
        QCOMPARE(test->cursorPos(), 19);
        QCOMPARE(test->scroll(), 0);
        test->setScroll(99);
        QCOMPARE(test->scroll(), 14);
    }

    void theClockCountsUpToTheLimit() {
        auto test = started(QStringLiteral("天地人和日月山水风云春夏"), QStringLiteral("1"));
        QCOMPARE(test->timeLimit(), 1);
        test->type(QStringLiteral("天地人和日月山水风"));
        test->type(QStringLiteral("雨"));
        for (int t = 0; t < 59; ++t)
            test->tick();
        QCOMPARE(test->clockText(), QStringLiteral("00:59"));
        QVERIFY(m_owner->finishes.empty());
        test->tick();
        // The limit ends the test when the clock shows 01:00.
        QCOMPARE(m_owner->finishes.size(), size_t(1));
        const auto& f = m_owner->finishes.front();
        QCOMPARE(f.clock, QStringLiteral("01:00"));
        QCOMPARE(f.minutes, 1.0);
        QCOMPARE(f.typed, 10);
        QCOMPARE(f.correct, 9);
        QCOMPARE(f.correctness, 0.9f);
        QCOMPARE(f.typingSpeed, 10.0f);
        QCOMPARE(f.effectiveSpeed, 9.0f);
        QVERIFY(!test->running());
        QVERIFY(test->finished());
        QCOMPARE(test->clockText(), QStringLiteral("00:00"));
        QCOMPARE(m_env.switches.last(), QStringLiteral("keyboard-us"));
        // After the end the test takes no input.
        test->type(QStringLiteral("春"));
        test->tick();
        QCOMPARE(test->countOf(J::Right), 9);
    }

    void theEndsOwnFormulasAreNotTruncated() {
        auto test = started(chineseText(40));
        const QString text = test->text();
        test->type(text.left(2) + QStringLiteral("ab"));
        for (int t = 0; t < 90; ++t)
            test->tick();
        test->end();
        QCOMPARE(m_owner->finishes.size(), size_t(1));
        const auto& f = m_owner->finishes.front();
        QCOMPARE(f.clock, QStringLiteral("01:30"));
        QCOMPARE(f.minutes, 1.5);
        QCOMPARE(f.typed, 4);
        QCOMPARE(f.correct, 2);
        // 2 / 4 right; 4 and 2 characters in 90 seconds: 2.67 and 1.33 a minute.
        QCOMPARE(f.correctness, 0.5f);
        QCOMPARE(f.typingSpeed, float(4.0 / 90 * 60));
        QCOMPARE(f.effectiveSpeed, float(2.0 / 90 * 60));

        // Ended before anything was typed or a second had passed: zeros.
        m_owner->finishes.clear();
        test->start(text, QStringLiteral("5"));
        test->end();
        QCOMPARE(m_owner->finishes.size(), size_t(1));
        QCOMPARE(m_owner->finishes.front().correctness, 0.0f);
        QCOMPARE(m_owner->finishes.front().typingSpeed, 0.0f);
        QCOMPARE(m_owner->finishes.front().minutes, 0.0);
    }

    void pauseStopsTheClockAndTheInput() {
        auto test = started(chineseText(40));
        test->tick();
        test->pauseOrContinue();
        QVERIFY(test->paused());
        QVERIFY(!test->timersOn());
        QCOMPARE(test->pauseCaption(), QStringLiteral("继  续"));
        test->tick();
        test->type(test->text().left(3));
        test->press(ArticleSession::Key::Right);
        QCOMPARE(test->clockText(), QStringLiteral("00:01"));
        QCOMPARE(test->cursorPos(), 1);
        QCOMPARE(test->countOf(J::Right), 0);
        // Pausing does not switch the keyboard.
        QCOMPARE(m_env.switches, QStringList{QStringLiteral("t")});
        test->pauseOrContinue();
        QCOMPARE(test->pauseCaption(), QStringLiteral("暂  停"));
        test->tick();
        QCOMPARE(test->clockText(), QStringLiteral("00:02"));
    }

    void leavingARunningTestAsks() {
        auto test = started(chineseText(40));
        test->type(test->text().left(5));
        m_owner->exitAnswers = {false, true};
        QVERIFY(!test->closeRequested());
        QVERIFY(test->running());
        QCOMPARE(m_env.switches, QStringList{QStringLiteral("t")});
        QVERIFY(test->closeRequested());
        QVERIFY(!test->running());
        QCOMPARE(m_env.switches.last(), QStringLiteral("keyboard-us"));
        QVERIFY(m_owner->finishes.empty());
        // Not running: no question.
        QVERIFY(test->closeRequested());
        QCOMPARE(m_owner->exitQuestions, 2);
    }

    void resizingKeepsTheTest() {
        auto test = started(chineseText(480));
        for (int i = 0; i < 12; ++i)
            test->press(ArticleSession::Key::Down);
        test->type(QStringLiteral("x"));
        test->tick();
        const int cursor = test->cursorPos();
        const int scroll = test->scroll();
        QVERIFY(scroll > 0);
        test->layOut(1150, 1000);
        QCOMPARE(test->cellWidth(), 57);
        QCOMPARE(test->cursorPos(), cursor);
        QCOMPARE(test->scroll(), scroll);
        QCOMPARE(test->judgement(cursor - 1), J::Wrong);
        QCOMPARE(test->clockText(), QStringLiteral("00:01"));
        QCOMPARE(test->marker(), QPoint(test->cell(cursor).left(),
                                        test->cell(cursor).top() + test->rowHeight() / 2));
        // Rows that now push the marker out of view: the window asks, and the
        // grid scrolls as far as needed.
        test->layOut(1150, 600);
        QCOMPARE(test->scroll(), scroll);
        test->showMarker();
        QCOMPARE(test->scroll(), 8);
        const int shownAt = test->marker().y() - test->scroll() * test->rowHeight();
        QVERIFY(shownAt >= 0 && shownAt + test->rowHeight() / 2 <= 600);
    }

    // --- the library ------------------------------------------------------------

    void keptCharacters() {
        QCOMPARE(
            ArticleImport::keptCharacters(QStringLiteral(" 春 天\t来了，\r\n花开了。\x7f\x01")),
            QStringLiteral("春天来了，花开了。"));
        // Not in GBK: an emoji, a Thai letter; in GBK: é, the ideographic blank.
        QCOMPARE(ArticleImport::keptCharacters(QStringLiteral("A1!😀\u0e01\u00e9\u3000好")),
                 QStringLiteral("A1!\u00e9\u3000好"));
    }

    void importedFiles_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("kept");
        const QString twenty = chineseText(20);
        const QString twentyOne =
            QStringLiteral("春天\r\n") + chineseText(19) + QStringLiteral(" ");
        QTest::newRow("GBK, 20") << *GbkText::encode(twenty) << 20;
        QTest::newRow("GBK, 21") << *GbkText::encode(twentyOne) << 21;
        QTest::newRow("UTF-8, 20") << twenty.toUtf8() << 20;
        QTest::newRow("UTF-8, 21") << twentyOne.toUtf8() << 21;
        QTest::newRow("UTF-8 with BOM, 21")
            << QByteArray("\xEF\xBB\xBF") + twentyOne.toUtf8() << 21;
        QTest::newRow("blanks only") << QByteArray(" \r\n\t ") << 0;
    }
    void importedFiles() {
        QFETCH(QByteArray, bytes);
        QFETCH(int, kept);
        const QString path = m_env.path(QStringLiteral("article.txt"));
        writeFile(path, bytes);
        QString error;
        const auto text = ArticleImport::readFile(path, &error);
        QVERIFY2(text, qPrintable(error));
        QCOMPARE(text->size(), kept);
        QCOMPARE(ArticleImport::longEnough(*text), kept > 20);
        if (kept == 21)
            QCOMPARE(text->left(3), QStringLiteral("春天") + chineseText(1));
    }

    void unreadableFiles() {
        QString error;
        QVERIFY(!ArticleImport::readFile(m_env.path(QStringLiteral("none.txt")), &error));
        QVERIFY(error.contains(QStringLiteral("不存在")));
        QVERIFY(!ArticleImport::readFile(m_env.path(), &error));
        QVERIFY(error.contains(QStringLiteral("文件夹")));
        QByteArray binary;
        for (int i = 0; i < 2000; ++i)
            binary += char((i * 37) & 0xFF);
        writeFile(m_env.path(QStringLiteral("binary.txt")), binary);
        QVERIFY(!ArticleImport::readFile(m_env.path(QStringLiteral("binary.txt")), &error));
        QVERIFY(error.contains(QStringLiteral("不是文本文件")));
        const QString fifo = m_env.path(QStringLiteral("fifo.txt"));
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        for (const QString& special : {fifo, QStringLiteral("/dev/zero")}) {
            QVERIFY(!ArticleImport::readFile(special, &error));
            QVERIFY2(error.contains(QStringLiteral("不是普通文件")), qPrintable(error));
        }
    }

    void numberingAfterDeleteAndImport() {
        const QString path = m_env.codeBookPath();
        addArticles(path, {{QStringLiteral("一"), chineseText(30)},
                           {QStringLiteral("二"), chineseText(31)},
                           {QStringLiteral("三"), chineseText(32)},
                           {QStringLiteral("四"), chineseText(33)}});
        auto db = Database::open(path);
        QVERIFY(db);
        auto library = ArticleLibrary::open(*db);
        QVERIFY(library);
        const auto numbers = [&] {
            QList<QPair<QString, int>> rows;
            auto rs = db->query(QStringLiteral("SELECT title, number FROM TestArticle "
                                               "ORDER BY rowid"));
            for (rs->moveFirst(); !rs->isEof(); rs->moveNext())
                rows.append({rs->value(0).toString(), rs->value(1).toInt()});
            return rows;
        };
        QCOMPARE(library->titles(), QStringList({u"一"_s, u"二"_s, u"三"_s, u"四"_s}));
        QCOMPARE(library->text(2), chineseText(32));
        QVERIFY(!library->text(4));

        // After a delete the others are numbered from 0 in list order.
        QVERIFY(library->remove(1));
        QCOMPARE(library->titles(), QStringList({u"一"_s, u"三"_s, u"四"_s}));
        QCOMPARE(numbers(), (QList<QPair<QString, int>>{{u"一"_s, 0}, {u"三"_s, 1}, {u"四"_s, 2}}));
        QCOMPARE(library->text(1), chineseText(32));
        // An import numbers the new article with the record count + 1, at the
        // end of the list.
        QVERIFY(library->add(QStringLiteral("五'; DROP TABLE TestArticle; --"), chineseText(25)));
        QCOMPARE(numbers().last(),
                 (QPair<QString, int>{QStringLiteral("五'; DROP TABLE TestArticle; --"), 4}));
        QCOMPARE(library->count(), 4);
        QCOMPARE(library->text(3), chineseText(25));
        QVERIFY(!library->remove(7));
    }

    void aMissingTableIsAnError() {
        writeFile(m_env.codeBookPath(), QByteArray());
        auto db = Database::open(m_env.codeBookPath());
        QVERIFY(db);
        QString error;
        QVERIFY(!ArticleLibrary::open(*db, &error));
        QVERIFY(!error.isEmpty());
    }

    // Every judged character goes to the learner's record with its code
    // when the code book knows one, and the time since the judgement before
    // (pauses left out). The record keeps what was typed: a character typed
    // wrong, erased and typed again right is a miss and then a right, while
    // the result counts only what stands at the end.
    void everyJudgedCharacterIsRecorded() {
        addTable(m_env.codeBookPath(), u"less4"_s, {{u"1"_s, u"一"_s}});
        addTable(m_env.codeBookPath(), u"equal4"_s, {{u"2762"_s, u"的"_s}});
        m_env.openCodeBook(*m_state);
        ManualClock clock;
        ProgressRecorder recorder(m_state->appFolder, clock);
        auto test = makeTest(false);
        test->setObserver(&recorder);
        clock.set(1000);
        test->start(u"的一，天"_s, u"60"_s);
        test->layOut(770, 608);

        clock.advance(1500);
        test->type(u"的"_s);
        clock.advance(800);
        test->type(u"二"_s);
        test->press(ArticleSession::Key::Backspace);
        clock.advance(300);
        test->type(u"一"_s);
        test->pauseOrContinue();
        QCOMPARE(progressRecord(m_state->appFolder).size(), size_t(3)); // written at the pause
        clock.advance(60000);
        test->pauseOrContinue();
        clock.advance(400);
        test->type(u"，天"_s); // one commit: the second character follows at once
        test->tick();
        test->end();

        const auto rows = progressRecord(m_state->appFolder);
        QStringList lines;
        for (const ItemRecord& row : rows)
            lines << recordLine(row);
        QCOMPARE(lines, (QStringList{u"的 2762 right 1500"_s, u"一 1 wrong 800"_s,
                                     u"一 1 right 300"_s, u"，  right 400"_s, u"天  right 0"_s}));
        QCOMPARE(rows.front().exercise, u"Tessel文章测试"_s);
        QCOMPARE(m_owner->finishes.size(), size_t(1));
        QCOMPARE(m_owner->finishes[0].typed, 4);
        QCOMPARE(m_owner->finishes[0].correct, 4);
    }
};

QTEST_MAIN(TestArticleSession)
#include "TestArticleSession.moc"
