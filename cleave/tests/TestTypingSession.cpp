// The typing test's logic, its result figures, the test display's colours
// and the word table, driven directly with an injected clock.
#include "logic/CleaveState.h"
#include "logic/CodeLookup.h"
#include "logic/PreSplit.h"
#include "logic/RtfText.h"
#include "logic/TagColouring.h"
#include "logic/TestResult.h"
#include "logic/TextStatistics.h"
#include "logic/TypingSession.h"
#include "tests/CleaveTestSupport.h"

#include "platform/Colours.h"
#include "platform/GbkText.h"

#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>

using namespace CleaveTestSupport;
using Judgement = TypingSession::Judgement;
using RunState = TypingSession::RunState;

namespace {

// 我们 是 学生 。 我们 是 学生 。
const QString kText = QStringLiteral("我们是学生。我们是学生。");
// One tag per character, twelve for twelve. A word is a run of equal tags, so neighbouring words
// alternate between 0 and 1 and the full stop takes 2. The plain-text export below puts a blank at
// each change of tag.
const QString kTags = QStringLiteral("001002110112");

// The selection runs from the position to the next character, and charFormat reads the character
// just before the cursor. The format returned is therefore that of the character at the position
// itself, not of the one before it.
QTextCharFormat formatAt(QTextDocument& doc, int position) {
    QTextCursor c(&doc);
    c.setPosition(position);
    c.setPosition(position + 1, QTextCursor::KeepAnchor);
    return c.charFormat();
}

// Only the foreground brush is read. The checks compare it with black or with a settings colour
// converted by Colours::fromBgr.
QColor colourAt(QTextDocument& doc, int position) {
    return formatAt(doc, position).foreground().color();
}

} // namespace

// Drives a TypingSession directly, without windows. Each test gets a fresh temporary folder, a
// CleaveState whose time comes from a ManualClock, a code database built from the example rows and
// a fake fcitx5 catalogue. Keystrokes are placed in time by advancing the clock by hand, and
// input-method switches are only recorded.
class TestTypingSession : public QObject {
    Q_OBJECT

private:
    // Owns the temporary folder that holds every file of a test; it is released last in cleanup.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<CleaveState> m_state;
    // Points at the clock handed over to m_state, so it is valid only while m_state lives; tests
    // move time through it.
    ManualClock* m_clock = nullptr;
    // The document the session paints the test text into, and whose character formats the checks
    // read.
    std::unique_ptr<QTextDocument> m_display;
    // Lent to the session as a raw pointer, so it must outlive m_test.
    std::unique_ptr<CodeLookup> m_lookup;
    std::unique_ptr<TypingSession> m_test;
    // The input-method names the session asked to switch to, in order.
    QStringList m_switches;

    QString file(const QString& name) const { return m_dir->filePath(name); }
    TestRecord& record() { return m_state->record; }
    CleaveSettings& settings() { return m_state->settings; }

    void showText(const QString& text = kText, const QString& tags = kTags) {
        m_test->showText(text, tags, {});
    }
    // Types the characters one by one at the current clock time.
    void type(const QString& text) {
        // The clock does not move between characters, so all of them fall at one instant.
        for (const QChar c : text)
            m_test->type(c);
    }

private Q_SLOTS:
    // Builds everything in dependency order: the folder, the state that keeps its settings there,
    // the clock, the input-method catalogue, the code database, and last the session that refers
    // to state, display and lookup.
    void init() {
        m_dir = std::make_unique<QTemporaryDir>();
        // Data looked up under the user's XDG data folder is sought inside the temporary folder
        // instead.
        qputenv("XDG_DATA_HOME", file(QStringLiteral("xdg")).toUtf8());
        m_state = std::make_unique<CleaveState>();
        m_state->appFolder = file(QStringLiteral("app/"));
        QDir().mkpath(m_state->appFolder);
        m_state->setSettingsStore(std::make_unique<SettingsStore>(file(QStringLiteral("s.ini"))));
        m_state->loadSettings();
        auto clock = std::make_unique<ManualClock>();
        // Kept before the move, because after setClock the state owns the clock.
        m_clock = clock.get();
        m_clock->set(5'000'000);
        m_state->setClock(std::move(clock));
        // The Tessel input method is installed; switches are recorded.
        writeFile(file(QStringLiteral("fcitx5-system/addon/table.conf")), "[Addon]\n");
        writeFile(file(QStringLiteral("fcitx5-user/inputmethod/tessel4.conf")),
                  "[InputMethod]\nName=Tessel输入法第四版\nAddon=table\n"
                  "[Table]\nFile=table/tessel4.main.dict\n");
        writeFile(file(QStringLiteral("fcitx5-user/table/tessel4.main.dict")), "dict");
        QCOMPARE(
            m_state->inputMethod.detect(Fcitx5Catalog(
                {file(QStringLiteral("fcitx5-user")), {file(QStringLiteral("fcitx5-system"))}})),
            InputMethodLayer::Detection::Found);
        m_switches.clear();
        // Records each requested name instead of switching, so tests can check the order of
        // switches.
        m_state->inputMethod.setSwitcher([this](const QString& name) { m_switches << name; });

        makeCodeDb(m_state->appFolder + QStringLiteral("jtdb.dat"), exampleRows());
        // The lookup serves code hints, short-code bolding and the word table; the check stops the
        // test if it cannot be opened.
        m_lookup = CodeLookup::open(m_state->appFolder + QStringLiteral("jtdb.dat"), {});
        QVERIFY(m_lookup);
        m_display = std::make_unique<QTextDocument>();
        m_test = std::make_unique<TypingSession>(*m_state, *m_display);
        // The session is built first and given the lookup afterwards. The word-table test also
        // uses this lookup directly.
        m_test->setCodeLookup(m_lookup.get());
    }

    // Released in reverse order of dependence. The session goes first because it holds the state
    // and the display, the lookup goes before the state, and the folder goes last since the other
    // objects' files live in it.
    void cleanup() {
        m_test.reset();
        m_display.reset();
        m_lookup.reset();
        m_state.reset();
        m_dir.reset();
    }

    // start refuses until a text is shown. Once it runs, typing counts, but nothing can be saved
    // or analysed until the test ends.
    void startNeedsAText() {
        QVERIFY(!m_test->start());
        QCOMPARE(TypingSession::noTextMessage(), QStringLiteral("请先打开测试文件！"));
        showText();
        QVERIFY(m_test->textShown());
        QVERIFY(m_test->start());
        const TypingSession& t = *m_test;
        QCOMPARE(t.runState(), RunState::Running);
        QVERIFY(t.typingCounts());
        QVERIFY(!t.resultSavable() && !t.exampleSavable() && !t.statisticsAvailable());
        QVERIFY(!t.introShown() && t.inputBoxShown());
        // The display before typing is kept; the mark is on the first
        // character, over a text that typing does not change.
        QVERIFY(QFile::exists(m_test->snapshotPath()));
        QVERIFY(m_test->markShown());
        QCOMPARE(m_test->cursor(), 0);
        QCOMPARE(colourAt(*m_display, 0), QColor(Qt::black));
    }

    // Retyping a position replaces its earlier judgement. The exception is a repeated outcome,
    // which is counted again.
    void judgingColoursAndCounts() {
        showText();
        QVERIFY(m_test->start());
        QCOMPARE(m_test->type(QChar(u'我')), TypingSession::Typed::Judged);
        QCOMPARE(m_test->type(QChar(u'x')), TypingSession::Typed::Judged);
        QCOMPARE(m_test->judgementAt(0), Judgement::Right);
        QCOMPARE(m_test->judgementAt(1), Judgement::Wrong);
        QCOMPARE(m_test->judgementAt(2), Judgement::None);
        QCOMPARE(m_test->cursor(), 2);
        QCOMPARE(colourAt(*m_display, 0), QColor(Qt::black));
        QCOMPARE(record().rightCount, 1);
        QCOMPARE(record().wrongCount, 1);
        // Back over the wrong character and typed right: the count moves.
        QVERIFY(m_test->keyDown(Qt::Key_Backspace));
        QCOMPARE(m_test->cursor(), 1);
        m_test->type(QChar(u'们'));
        QCOMPARE(record().wrongCount, 0);
        QCOMPARE(record().rightCount, 2);
        QCOMPARE(m_test->judgementAt(1), Judgement::Right);
        // Back over a right character typed wrong: the other way round.
        m_test->keyDown(Qt::Key_Left);
        m_test->type(QChar(u'x'));
        QCOMPARE(record().rightCount, 1);
        QCOMPARE(record().wrongCount, 1);
        // The same outcome again counts again.
        m_test->keyDown(Qt::Key_Left);
        m_test->type(QChar(u'x'));
        QCOMPARE(record().wrongCount, 2);
        // Three keyDown calls so far: Backspace and two Lefts. The five type calls add nothing to
        // keyCount.
        QCOMPARE(record().keyCount, 3);
        // passedText gains the text's own character at each typed position, not the typed one.
        // Positions 0, 1, 1, 1 and 1 give 我 and then four 们.
        QCOMPARE(record().passedText, QStringLiteral("我们们们们"));
        // Cursor keys stay inside the text.
        for (int i = 0; i < 5; ++i)
            m_test->keyDown(Qt::Key_Left);
        QCOMPARE(m_test->cursor(), 0);
        for (int i = 0; i < 20; ++i)
            m_test->keyDown(Qt::Key_Right);
        // Right stops at the last character, index 11, never one past the end.
        QCOMPARE(m_test->cursor(), int(kText.size()) - 1);
        QVERIFY(!m_test->keyDown(Qt::Key_A));
        // 3 + 5 Lefts + 20 Rights + the refused A = 29. Keys the session does not handle are
        // counted even though keyDown returns false.
        QCOMPARE(record().keyCount, 29);
    }

    // A unit is counted only when the next character closes it. A gap of 150 ms joins characters
    // into one unit, and a gap of 300 ms splits them.
    void inputUnitsFollowTheGapsBetweenCharacters() {
        showText(kText + kText, kTags + kTags);
        QVERIFY(m_test->start());
        // A phrase of three within 200 ms is one unit.
        m_clock->advance(1000);
        type(QStringLiteral("我们"));
        m_clock->advance(150);
        type(QStringLiteral("是"));
        // Then three characters 300 ms apart: three units of one.
        for (const QChar c : QStringLiteral("学生。我")) {
            m_clock->advance(300);
            m_test->type(c);
        }
        // 我们是 is closed when 学 comes 300 ms later, landing in class 3. 学, 生 and 。 each close on
        // the next character as units of one, and 我 stays open.
        QCOMPARE(record().unitCounts, (std::array<int, 5>{3, 0, 1, 0, 0}));
        // Seven in one burst count in class 5.
        m_clock->advance(300);
        // 们 closes the open 我, so class 1 becomes 4. The seven characters typed at one instant
        // form one open unit.
        type(QStringLiteral("们是学生。我们"));
        m_clock->advance(300);
        // Closes the seven-character unit into the last class, since seven is beyond the five
        // classes.
        m_test->type(QChar(u'是'));
        QCOMPARE(record().unitCounts, (std::array<int, 5>{4, 0, 1, 0, 1}));
        // The unit still open at the end is not counted, and the next test
        // starts without it.
        m_test->end();
        QCOMPARE(record().unitCounts, (std::array<int, 5>{4, 0, 1, 0, 1}));
        // start clears the unit counts, and the first character of the new test only opens a unit.
        QVERIFY(m_test->start());
        QCOMPARE(record().unitCounts, (std::array<int, 5>{}));
        m_clock->advance(1000);
        m_test->type(QChar(u'我'));
        QCOMPARE(record().unitCounts, (std::array<int, 5>{}));
    }

    // Time runs from start to the character that completes the text. The clock moves 61 s before
    // typing and not during it, so timeUsedMs is exactly 61,000.
    void theLastCharacterEndsTheTest() {
        showText();
        QVERIFY(m_test->start());
        m_clock->advance(61'000);
        type(kText.left(kText.size() - 1));
        QCOMPARE(m_test->runState(), RunState::Running);
        // The last character returns Ended and leaves the session Idle; further typing is Ignored.
        QCOMPARE(m_test->type(kText.back()), TypingSession::Typed::Ended);
        QCOMPARE(m_test->runState(), RunState::Idle);
        QCOMPARE(m_test->type(QChar(u'我')), TypingSession::Typed::Ignored);
        QCOMPARE(record().rightCount, int(kText.size()));
        QCOMPARE(record().passedText, kText);
        QCOMPARE(record().timeUsedMs, qint64(61'000));
        const TypingSession& t = *m_test;
        QVERIFY(!t.typingCounts() && t.exampleSavable() && t.resultSavable());
        QVERIFY(t.statisticsAvailable());
        QVERIFY(!m_test->markShown());
        QCOMPARE(m_test->judgementAt(int(kText.size()) - 1), Judgement::Right);
        // The result dialog closes: the display before the test comes back.
        m_test->restoreDisplay();
        QVERIFY(m_test->judgements().empty());
        QCOMPARE(colourAt(*m_display, 0), QColor(Qt::black));
        QCOMPARE(colourAt(*m_display, 2), Colours::fromBgr(settings().AltColor2));
        // Without the snapshot the display is painted afresh.
        QVERIFY(m_test->start());
        m_test->type(QChar(u'x'));
        m_test->end();
        // With the snapshot file deleted, restoreDisplay paints the text from its tags instead.
        QFile::remove(m_test->snapshotPath());
        m_test->restoreDisplay();
        QCOMPARE(colourAt(*m_display, 0), QColor(Qt::black));
    }

    // start switches to the detected Tessel method, and each pause switches to keyboard-us. While
    // paused, typing, key counting and the elapsed time are all ignored.
    void pausingIgnoresTypingAndItsTime() {
        showText();
        QVERIFY(m_test->start());
        QCOMPARE(m_switches, QStringList{QStringLiteral("tessel4")});
        m_clock->advance(10'000);
        m_test->type(QChar(u'我'));
        m_test->pauseOrContinue();
        QCOMPARE(m_test->pauseCaption(), QStringLiteral("继续测试"));
        QCOMPARE(m_test->runState(), RunState::Paused);
        QVERIFY(!m_test->typingCounts() && !m_test->statisticsAvailable());
        QCOMPARE(m_test->type(QChar(u'们')), TypingSession::Typed::Ignored);
        QVERIFY(!m_test->keyDown(Qt::Key_Right));
        m_test->countKey();
        QCOMPARE(m_test->cursor(), 1);
        QCOMPARE(record().rightCount, 1);
        // Neither the refused Right key nor countKey counted during the pause.
        QCOMPARE(record().keyCount, 0);
        m_clock->advance(60'000);
        m_test->pauseOrContinue();
        QCOMPARE(m_test->pauseCaption(), QStringLiteral("暂停测试"));
        QCOMPARE(m_test->runState(), RunState::Running);
        m_test->type(QChar(u'们'));
        QCOMPARE(record().rightCount, 2);
        m_clock->advance(30'000);
        m_test->end();
        // 10 s before the pause plus 30 s after it; the 60 s spent paused are left out.
        QCOMPARE(record().timeUsedMs, qint64(40'000));
        QCOMPARE(m_switches,
                 (QStringList{QStringLiteral("tessel4"), QStringLiteral("keyboard-us"),
                              QStringLiteral("tessel4"), QStringLiteral("keyboard-us")}));
        // Without 自动打开Tessel输入法 only the way back to US is taken.
        settings().AutoOpenIme = false;
        m_switches.clear();
        QVERIFY(m_test->start());
        m_test->pauseOrContinue();
        m_test->pauseOrContinue();
        m_test->end();
        QCOMPARE(m_switches,
                 (QStringList{QStringLiteral("keyboard-us"), QStringLiteral("keyboard-us")}));
    }

    // A countdown replaces the wall clock during a limited test. Each countdownTick takes one
    // second off and returns true only on the tick that reaches zero and ends the test.
    void theCountdownEndsTheTest() {
        settings().LimitTime = true;
        settings().LimitMinutes = 5;
        showText();
        m_test->clockTick();
        QVERIFY(m_test->clockRunning());
        QVERIFY(m_test->start());
        QVERIFY(!m_test->clockRunning());
        QVERIFY(m_test->countdownRunning());
        QVERIFY(!m_test->countdownTick());
        // The first tick takes 5:00 down to 4:59, shown as h:m:s without leading zeros.
        QCOMPARE(m_test->status2(), QStringLiteral("0:4:59"));
        // Paused, the countdown stands.
        m_test->pauseOrContinue();
        QVERIFY(!m_test->countdownRunning());
        // A tick while paused changes nothing, so after continuing, 54 ticks leave 299 − 54 = 245
        // s, shown as 0:4:5.
        QVERIFY(!m_test->countdownTick());
        m_test->pauseOrContinue();
        for (int i = 0; i < 54; ++i)
            m_test->countdownTick();
        QCOMPARE(m_test->status2(), QStringLiteral("0:4:5"));
        // 245 − 244 leaves one second.
        for (int i = 0; i < 244; ++i)
            QVERIFY(!m_test->countdownTick());
        QCOMPARE(m_test->status2(), QStringLiteral("0:0:1"));
        QVERIFY(m_test->countdownTick());
        QCOMPARE(m_test->status2(), QStringLiteral("0:0:0"));
        QCOMPARE(m_test->runState(), RunState::Idle);
        QVERIFY(m_test->clockRunning());
        QVERIFY(!m_test->countdownRunning());
        // 3662 s is 1 h, 1 min and 2 s.
        QCOMPARE(TypingSession::countdownText(3600 + 62), QStringLiteral("1:1:2"));
    }

    // The wall time is injected through setTimeOfDay and moves from 23:59:30 to 0:00:30 while the
    // manual clock moves 60 s. Hours are unpadded and minutes and seconds padded, and the one
    // character typed gives one minute and 1字/分.
    void aTestAcrossMidnight() {
        QTime wall(23, 59, 30);
        m_state->setTimeOfDay([&wall] { return wall; });
        showText();
        m_test->clockTick();
        QCOMPARE(m_test->status2(), QStringLiteral("23:59:30"));
        QVERIFY(m_test->start());
        m_clock->advance(60'000);
        wall = QTime(0, 0, 30);
        m_test->clockTick();
        QCOMPARE(m_test->status2(), QStringLiteral("0:00:30"));
        m_test->type(QChar(u'我'));
        m_test->end();
        QCOMPARE(TestResult::of(record()).time, QStringLiteral("0:01:00"));
        QCOMPARE(TestResult::of(record()).speedText, QStringLiteral("1字/分"));
    }

    // F2 puts a code hint for the character under the cursor into status1. At the start of a word
    // it shows the word's full and short code, inside a word only that character's code, and a
    // message when there is no code.
    void theCodeHint() {
        showText();
        QVERIFY(m_test->start());
        type(QStringLiteral("我们是"));
        // On 学, the first character of 学生: the word's code.
        QVERIFY(m_test->keyDown(Qt::Key_F2));
        QCOMPARE(m_test->status1(), QStringLiteral("'学生'的编码为:324251,简码为：32"));
        // On 生: the character's code only.
        m_test->keyDown(Qt::Key_Right);
        m_test->keyDown(Qt::Key_F2);
        QCOMPARE(m_test->status1(), QStringLiteral("'生'的编码为:251"));
        m_test->keyDown(Qt::Key_Right);
        m_test->keyDown(Qt::Key_F2);
        QCOMPARE(m_test->status1(), QStringLiteral("没有'。'的编码！"));
        m_test->keyDown(Qt::Key_Left);
        m_test->keyDown(Qt::Key_Left);
        m_test->keyDown(Qt::Key_Left);
        m_test->keyDown(Qt::Key_F2);
        QCOMPARE(m_test->status1(), QStringLiteral("'是'的编码为:6080,简码为：6"));
        // F2 four times, Right twice and Left three times: every keyDown counts.
        QCOMPARE(record().keyCount, 9);
        m_test->end();
        // Ending the test clears the hint.
        QCOMPARE(m_test->status1(), QString());
    }

    // Speed is all typed characters per minute, effective speed counts right ones only, and the
    // rate is right over all typed, with whole numbers rounding half to even. For 90/10 in 150 s:
    // 100 / 2.5 = 40, 90 / 2.5 = 36 and 90 / 100 = 90.00%.
    void theResultFigures_data() {
        QTest::addColumn<int>("rightCount");
        QTest::addColumn<int>("wrongCount");
        QTest::addColumn<int>("seconds");
        QTest::addColumn<QString>("time");
        QTest::addColumn<QString>("rate");
        QTest::addColumn<QString>("speed");
        QTest::addColumn<QString>("effective");
        QTest::newRow("90/10 in 2:30") << 90 << 10 << 150 << "0:02:30"
                                       << "90.00%"
                                       << "40字/分"
                                       << "36字/分";
        QTest::newRow("45 in 0:00:20") << 45 << 0 << 20 << "0:00:20"
                                       << "100.00%"
                                       << "135字/分"
                                       << "135字/分";
        // 85 / 2 = 42.5 goes to the even 42, and 87 / 2 = 43.5 goes to 44.
        QTest::newRow("85 in 2:00, half to even") << 85 << 0 << 120 << "0:02:00"
                                                  << "100.00%"
                                                  << "42字/分"
                                                  << "42字/分";
        QTest::newRow("87 in 2:00, half to even") << 87 << 0 << 120 << "0:02:00"
                                                  << "100.00%"
                                                  << "44字/分"
                                                  << "44字/分";
        // 200 / 60 = 3.33 gives 3, and 191 / 200 = 95.50%.
        QTest::newRow("exactly an hour") << 191 << 9 << 3600 << "1:00:00"
                                         << "95.50%"
                                         << "3字/分"
                                         << "3字/分";
        // With zero seconds every figure is zero, the rate included, although all ten characters
        // were right.
        QTest::newRow("no time") << 10 << 0 << 0 << "0:00:00"
                                 << "0.00%"
                                 << "0字/分"
                                 << "0字/分";
        QTest::newRow("nothing typed") << 0 << 0 << 75 << "0:01:15"
                                       << "0.00%"
                                       << "0字/分"
                                       << "0字/分";
        // 36610 s is 10:10:10, about 610.17 min. That gives 42000 / 610.17 ≈ 68.8 → 69, 40000 /
        // 610.17 ≈ 65.6 → 66 and 40000 / 42000 ≈ 95.24%.
        QTest::newRow("long test") << 40000 << 2000 << 36610 << "10:10:10"
                                   << "95.24%"
                                   << "69字/分"
                                   << "66字/分";
    }

    void theResultFigures() {
        QFETCH(int, rightCount);
        QFETCH(int, wrongCount);
        QFETCH(int, seconds);
        TestRecord r;
        r.rightCount = rightCount;
        r.wrongCount = wrongCount;
        // Fractions of a second do not count.
        r.timeUsedMs = seconds * 1000LL + 999;
        r.hanziCount = 85;
        r.symbolCount = 10;
        r.alnumCount = 5;
        const TestResult shown = TestResult::of(r);
        QTEST(shown.time, "time");
        QTEST(shown.rightRateText, "rate");
        QTEST(shown.speedText, "speed");
        QTEST(shown.effSpeedText, "effective");
        // The total is the sum of the three text counts, 85 + 10 + 5 = 100, whatever was typed.
        QCOMPARE((QStringList{shown.total, shown.hanzi, shown.symbols, shown.alnum}),
                 (QStringList{QStringLiteral("100"), QStringLiteral("85"), QStringLiteral("10"),
                              QStringLiteral("5")}));
    }

    // Tag 0 takes AltColor1, tag 1 AltColor2, tag 2 SymbolColor and tag 4 AlnumColor. showText
    // also counts hanzi, symbols and alnum from the tags.
    void theDisplayIsPaintedByItsTags() {
        // 我们 是 学生 。 ab: 是 and 学生 have short codes, 我们 has none.
        const QString text = QStringLiteral("我们是学生。ab");
        const QString tags = QStringLiteral("00100244");
        const QColor alt1 = Colours::fromBgr(settings().AltColor1);
        const QColor alt2 = Colours::fromBgr(settings().AltColor2);
        const QColor symbol = Colours::fromBgr(settings().SymbolColor);
        const QColor alnum = Colours::fromBgr(settings().AlnumColor);
        auto boldAt = [this](int i) {
            return formatAt(*m_display, i).fontWeight() > QFont::Normal;
        };

        // Both switches on: word colours, and bold exactly for short-coded words.
        showText(text, tags);
        QCOMPARE(record().hanziCount, 5);
        QCOMPARE(record().symbolCount, 1);
        QCOMPARE(record().alnumCount, 2);
        const QList<QColor> coloured{alt1, alt1, alt2, alt1, alt1, symbol, alnum, alnum};
        for (int i = 0; i < text.size(); ++i)
            QCOMPARE(colourAt(*m_display, i), coloured[i]);
        // 是 and 学生 are bold; 我们 is not, having no short code.
        QCOMPARE((QList<bool>{boldAt(0), boldAt(1), boldAt(2), boldAt(3), boldAt(4)}),
                 (QList<bool>{false, false, true, true, true}));

        // Without hints: the same colours, nothing bold.
        settings().NeedShortCodeHint = false;
        // ColorTestText repaints with the current settings.
        m_test->ColorTestText();
        for (int i = 0; i < text.size(); ++i) {
            QCOMPARE(colourAt(*m_display, i), coloured[i]);
            QVERIFY(!boldAt(i));
        }

        // Without splitting: all black, and the counts all the same.
        settings().NeedShortCodeHint = true;
        // Repainting with hints on first makes sure the black that follows comes from turning
        // splitting off, not from the hint setting.
        m_test->ColorTestText();
        settings().NeedSplitting = false;
        // Zeroed by hand to show that painting without splitting still recounts them, giving back
        // 5, 1 and 2.
        record().hanziCount = record().symbolCount = record().alnumCount = 0;
        m_test->ColorTestText();
        for (int i = 0; i < text.size(); ++i) {
            QCOMPARE(colourAt(*m_display, i), QColor(Qt::black));
            QVERIFY(!boldAt(i));
        }
        QCOMPARE(record().hanziCount, 5);
        QCOMPARE(record().symbolCount, 1);
        QCOMPARE(record().alnumCount, 2);
    }

    // The tags split the text into 是, 了, 的, 我们, 学生, 我们, 学生 and 一二三四五六. Each class lists distinct
    // words of one length, with six characters landing in class 5, and a repeat only raises a
    // word's count.
    void theWordTableAndTheWordList() {
        const QString text = QStringLiteral("是了的我们学生我们学生一二三四五六。ab");
        const QString tags = QStringLiteral("01011001100111111244");
        const WordTable table = TextStatistics::BuildWordTable(text, tags, m_lookup.get());
        QCOMPARE((QList<int>{table.count(1), table.count(2), table.count(3), table.count(4),
                             table.count(5)}),
                 (QList<int>{3, 2, 0, 0, 1}));
        auto texts = [&table](int c) {
            QStringList t;
            for (const CodeRecord& r : table.classes[size_t(c - 1)])
                t << QStringLiteral("%1×%2").arg(r.text).arg(r.count);
            return t;
        };
        // Equal counts: the last of them moves up at each position.
        QCOMPARE(texts(1), (QStringList{QStringLiteral("的×1"), QStringLiteral("是×1"),
                                        QStringLiteral("了×1")}));
        // 我们 and 学生 were met in that order and, tied at two, come out reversed, just as 是, 了, 的
        // came out as 的, 是, 了.
        QCOMPARE(texts(2), (QStringList{QStringLiteral("学生×2"), QStringLiteral("我们×2")}));
        QCOMPARE(texts(5), QStringList{QStringLiteral("一二三四五六×1")});
        // The class index is length − 1, so classes[1][0] is the first two-character word.
        const CodeRecord& xuesheng = table.classes[1][0];
        QCOMPARE(xuesheng.code, QStringLiteral("324251"));
        QCOMPARE(xuesheng.shortCode, QStringLiteral("32"));
        // After the reordering, index 2 of class 1 is 了.
        QCOMPARE(table.classes[0][2].code, QString()); // 了: no code anywhere

        // The list is GBK with one quoted word per CRLF line, classes in order and each class in
        // its table order.
        QCOMPARE(TextStatistics::wordListFile(table),
                 GbkText::encode(QStringLiteral("\"的\"\r\n\"是\"\r\n\"了\"\r\n\"学生\"\r\n"
                                                "\"我们\"\r\n\"一二三四五六\"\r\n"))
                     .value());
        // A text without Chinese words: five empty classes.
        const WordTable none =
            TextStatistics::BuildWordTable(QStringLiteral("。ab"), QStringLiteral("244"), nullptr);
        for (int c = 1; c <= 5; ++c)
            QCOMPARE(none.count(c), 0);
    }

    // Exports are GBK. An example goes out as two files: the text as .sav and its tags in a
    // companion .ext beside it.
    void savingAndOpeningExamples() {
        showText();
        // The word list is built once for the text.
        QVERIFY(m_test->saveWordList(file(QStringLiteral("w.fcr")), nullptr));
        // Building the word list marks the key statistics as done for this text.
        QVERIFY(record().keyStatsDone);
        // For kText the list is 是 from class 1, then 学生 and 我们 from class 2, tied and reversed.
        QCOMPARE(readFile(file(QStringLiteral("w.fcr"))),
                 GbkText::encode(QStringLiteral("\"是\"\r\n\"学生\"\r\n\"我们\"\r\n")).value());
        // Plain text: a blank wherever the tag changes.
        QVERIFY(m_test->savePlainText(file(QStringLiteral("p.txt")), nullptr));
        QCOMPARE(readFile(file(QStringLiteral("p.txt"))),
                 GbkText::encode(QStringLiteral("我们 是 学生 。 我们 是 学生 。\r\n")).value());
        // An example: RTF plus its companion.
        QVERIFY(m_test->saveExample(file(QStringLiteral("e.sav")), nullptr));
        // The companion holds the tag string in quotes plus CRLF, its name taken from e.sav by
        // swapping the extension.
        QCOMPARE(readFile(file(QStringLiteral("e.ext"))), QByteArray("\"001002110112\"\r\n"));

        // Another text, then the example again.
        showText(QStringLiteral("他是学生。ab"), QStringLiteral("0100244"));
        record().rightCount = 7;
        record().textStatsDone = true;
        QString error;
        QCOMPARE(m_test->openExample(file(QStringLiteral("e.sav")), &error),
                 TypingSession::ExampleOutcome::Opened);
        QCOMPARE(m_display->toPlainText(), kText);
        QCOMPARE(m_state->textTags, kTags);
        QCOMPARE(colourAt(*m_display, 2), Colours::fromBgr(settings().AltColor2));
        // The counts are recomputed from the opened tags: kText has ten hanzi, two full stops and
        // no letters.
        QCOMPARE(record().symbolCount, 2);
        QCOMPARE(record().alnumCount, 0);
        QCOMPARE(record().hanziCount, 10);
        // A new text: nothing typed or computed for it yet.
        QCOMPARE(record().rightCount, 0);
        // An opened example is a new text, so the right count returns to zero and both statistics
        // flags are cleared.
        QVERIFY(!record().textStatsDone && !record().keyStatsDone);
        const TypingSession& t = *m_test;
        QCOMPARE(t.runState(), RunState::Idle);
        // Right after opening, the example cannot be saved again, but the result can be saved and
        // statistics shown.
        QVERIFY(t.inputBoxShown() && !t.exampleSavable() && t.resultSavable());
        QVERIFY(t.statisticsAvailable());

        // Without its companion, or with one that does not fit, nothing changes.
        QVERIFY(QFile::copy(file(QStringLiteral("e.sav")), file(QStringLiteral("f.sav"))));
        showText(QStringLiteral("他是学生。ab"), QStringLiteral("0100244"));
        QCOMPARE(m_test->openExample(file(QStringLiteral("f.sav")), &error),
                 TypingSession::ExampleOutcome::NoCompanion);
        // Four tags against twelve characters makes the pair Unreadable, and the error names both
        // counts.
        writeFile(file(QStringLiteral("f.ext")), "\"0011\"\r\n");
        QCOMPARE(m_test->openExample(file(QStringLiteral("f.sav")), &error),
                 TypingSession::ExampleOutcome::Unreadable);
        QCOMPARE(error,
                 QStringLiteral("分词例文“f.sav”与它的辅助文件不一致（12个字，4个分词标记）。"));
        writeFile(file(QStringLiteral("f.ext")), "no tags\r\n");
        QCOMPARE(m_test->openExample(file(QStringLiteral("f.sav")), &error),
                 TypingSession::ExampleOutcome::Unreadable);
        // The failed opens leave the display and tags of the text shown before.
        QCOMPARE(m_display->toPlainText(), QStringLiteral("他是学生。ab"));
        QCOMPARE(m_state->textTags, QStringLiteral("0100244"));
    }

    // Each of the four pairs has a FIFO or a symbolic link to /dev/zero on one side and an
    // ordinary file on the other. Every pair is refused as Unreadable with the not-a-regular-file
    // reason, and the shown text stays.
    void anExampleOrCompanionThatIsNoFileIsRefused() {
        showText();
        QVERIFY(m_test->saveExample(file(QStringLiteral("e.sav")), nullptr));
        showText(QStringLiteral("他是学生。ab"), QStringLiteral("0100244"));
        // A FIFO or a device planted as the example or as its companion.
        makeFifo(file(QStringLiteral("fifo.sav")));
        QVERIFY(QFile::copy(file(QStringLiteral("e.ext")), file(QStringLiteral("fifo.ext"))));
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), file(QStringLiteral("zero.sav"))));
        QVERIFY(QFile::copy(file(QStringLiteral("e.ext")), file(QStringLiteral("zero.ext"))));
        QVERIFY(QFile::copy(file(QStringLiteral("e.sav")), file(QStringLiteral("c.sav"))));
        makeFifo(file(QStringLiteral("c.ext")));
        QVERIFY(QFile::copy(file(QStringLiteral("e.sav")), file(QStringLiteral("d.sav"))));
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), file(QStringLiteral("d.ext"))));
        const QString notRegular =
            QStringLiteral("这不是普通文件（而是设备、管道或套接字），不能读取。");
        for (const char* name : {"fifo.sav", "zero.sav", "c.sav", "d.sav"}) {
            QString error;
            QCOMPARE(m_test->openExample(file(QString::fromLatin1(name)), &error),
                     TypingSession::ExampleOutcome::Unreadable);
            QVERIFY2(error.endsWith(notRegular), qPrintable(error));
        }
        QCOMPARE(m_display->toPlainText(), QStringLiteral("他是学生。ab"));
        QCOMPARE(m_state->textTags, QStringLiteral("0100244"));
    }

    // After a finished test, confirming options with splitting off stops the result from being
    // saved and deletes the snapshot. Turning splitting on again re-enables saving and repaints
    // with the new colours.
    void theOptionsRepaintAndForgetTheSnapshot() {
        showText();
        const auto counts = [this] {
            return QList<int>{record().hanziCount, record().symbolCount, record().alnumCount};
        };
        const QList<int> shown = counts();
        QVERIFY(m_test->start());
        m_test->end();
        QVERIFY(QFile::exists(m_test->snapshotPath()));
        settings().AltColor1 = 0x808080;
        settings().NeedSplitting = false;
        m_test->optionsConfirmed();
        QVERIFY(!m_test->resultSavable());
        QVERIFY(!QFile::exists(m_test->snapshotPath()));
        settings().NeedSplitting = true;
        m_test->optionsConfirmed();
        QVERIFY(m_test->resultSavable());
        // 0x808080 has three equal bytes, so fromBgr gives the same grey whichever byte is read as
        // red.
        QCOMPARE(colourAt(*m_display, 0), QColor(0x80, 0x80, 0x80));
        // Confirmed again and again, the text's counts stay what they were.
        m_test->optionsConfirmed();
        // Repeated confirmations repaint but leave the hanzi, symbol and alnum counts as showText
        // set them.
        QCOMPARE(counts(), shown);
        QVERIFY(shown.first() > 0);
    }

    // unload switches back to keyboard-us and deletes both the snapshot and any OldFilter.dat in
    // the application folder.
    void unloadingCleansUp() {
        showText();
        QVERIFY(m_test->start());
        // Planted only so its removal can be checked; its content does not matter.
        writeFile(m_state->appFolder + QStringLiteral("OldFilter.dat"), "x");
        m_switches.clear();
        m_test->unload();
        QCOMPARE(m_switches, QStringList{QStringLiteral("keyboard-us")});
        QVERIFY(!QFile::exists(m_test->snapshotPath()));
        QVERIFY(!QFile::exists(m_state->appFolder + QStringLiteral("OldFilter.dat")));
    }
};

QTEST_MAIN(TestTypingSession)
#include "TestTypingSession.moc"
