/*
 * Tests the keypad drill logic over a scripted code book, clock and random source, with no window
 * involved. Each test fills an `skeyboard` table with numbered six-digit codes and builds a
 * `KeypadPractice` through `make`, which loads it before anything else runs. Tests then drive key
 * presses directly and check codes, pictures, texts and scores. `ManualClock` decides the elapsed
 * time and `ScriptedRandom` decides which positions the draw picks, so the speeds and codes
 * asserted here follow from the numbers the tests feed in.
 */
#include "TestSupport.h"
#include "logic/drills/KeypadPractice.h"

#include <QTest>

using namespace TesselTest;

namespace {

// Six-digit groups "100000", "100001", ... as `skeyboard` holds them.
void addGroups(const QString& path, int rows) {
    // One transaction: a file sync per row would make every test slow.
    QStringList sql{QStringLiteral("BEGIN"),
                    QStringLiteral("CREATE TABLE skeyboard (bianma TEXT)")};
    // The binds line up with the statements by index: the first two empty lists belong to BEGIN
    // and CREATE, then each INSERT gets its own value.
    std::vector<QVariantList> binds{{}, {}};
    for (int i = 0; i < rows; ++i) {
        sql << QStringLiteral("INSERT INTO skeyboard VALUES (?)");
        // Row i holds 100000 + i, so the tests can read a drawn position straight off a code:
        // position 15 shows "100015".
        binds.push_back({QString::number(100000 + i)});
    }
    sql << QStringLiteral("COMMIT");
    runSql(path, sql, binds);
}

// Random values that make ⌊(n − 5) × r⌋ + 1 give these positions.
std::vector<double> keypadDraws(int n, const std::vector<int>& positions) {
    std::vector<double> values;
    for (int p : positions)
        values.push_back((p - 1 + 0.5) / (n - 5));
    return values;
}

} // namespace

class TestKeypadPractice : public QObject {
    Q_OBJECT

private:
    Environment m_env;
    std::unique_ptr<TesselState> m_state;
    // Not owned here; it points into the clock that `init` hands to `m_state`.
    ManualClock* m_clock = nullptr;
    std::unique_ptr<KeypadPractice> m_practice;

    // A practice over a table of `rows` groups whose draw gives `positions`.
    KeypadPractice& make(int rows, const std::vector<int>& positions = {}) {
        addGroups(m_env.codeBookPath(), rows);
        m_env.openCodeBook(*m_state);
        // With no positions, the state keeps whatever random source `prepare` gave it, so the
        // codes are not predictable.
        if (!positions.empty())
            m_state->setRandom(std::make_unique<ScriptedRandom>(keypadDraws(rows, positions)));
        m_practice = std::make_unique<KeypadPractice>(*m_state);
        // Every test that uses `make` depends on a successful load, so a failed load stops the
        // test here.
        if (m_practice->load() != KeypadPractice::LoadResult::Ok)
            QTest::qFail("the groups did not load", __FILE__, __LINE__);
        return *m_practice;
    }

    // Types `answer` and ends the group with `terminator`.
    static KeypadPractice::KeyResult group(KeypadPractice& p, const QString& answer,
                                           KeypadKey terminator = KeypadKey::Divide) {
        // The digit keys carry no box text; only the terminator's `answer` text is scored. This
        // relies on Digit0 to Digit9 being consecutive values of `KeypadKey`.
        for (QChar c : answer)
            p.keyDown(KeypadKey(int(KeypadKey::Digit0) + c.digitValue()), QString());
        // Releasing the last digit first means the terminator starts with no key lit.
        p.keyUp();
        return p.keyDown(terminator, answer);
    }

private Q_SLOTS:
    void init() {
        m_env.reset();
        m_state = std::make_unique<TesselState>();
        m_env.prepare(*m_state);
        auto clock = std::make_unique<ManualClock>();
        // The raw pointer is taken before the move, because after it only `m_state` owns the
        // clock.
        m_clock = clock.get();
        m_state->setClock(std::move(clock));
    }
    void cleanup() {
        // The practice is released before the state it was built on.
        m_practice.reset();
        m_state.reset();
    }

    void tooFewGroupsAreADatabaseError_data() {
        QTest::addColumn<int>("rows");
        QTest::addColumn<bool>("usable");
        QTest::newRow("none") << 0 << false;
        QTest::newRow("five") << 5 << false;
        // Six rows is the smallest table where n − 5 leaves at least one position to draw.
        QTest::newRow("six") << 6 << true;
    }
    void tooFewGroupsAreADatabaseError() {
        QFETCH(int, rows);
        QFETCH(bool, usable);
        addGroups(m_env.codeBookPath(), rows);
        m_env.openCodeBook(*m_state);
        KeypadPractice p(*m_state);
        QCOMPARE(p.load() == KeypadPractice::LoadResult::Ok, usable);
        // `start` refuses whenever `load` failed, so both checks follow `usable`.
        QCOMPARE(p.start(), usable);
    }

    void aMissingTableIsADatabaseError() {
        // The table has rows but a different name, so the missing `skeyboard` is what fails.
        addTable(m_env.codeBookPath(), QStringLiteral("Ci2"), phraseRows(10, 2));
        m_env.openCodeBook(*m_state);
        KeypadPractice p(*m_state);
        QCOMPARE(p.load(), KeypadPractice::LoadResult::DatabaseError);
    }

    void theGroupsBoxLimits_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("after"); // the box after it lost the focus
        QTest::addColumn<bool>("accepted");
        QTest::newRow("10") << "10"
                            << "10" << true;
        QTest::newRow("1") << "1"
                           << "1" << true;
        QTest::newRow("99") << "99"
                            << "99" << true;
        QTest::newRow("100") << "100"
                             << "100" << true;
        QTest::newRow("0") << "0"
                           << "10" << false;
        QTest::newRow("101") << "101"
                             << "10" << false;
        QTest::newRow("empty") << ""
                               << "10" << false;
        QTest::newRow("rounds to none") << "0.4"
                                        << "10" << false;
        // A trailing point is left as typed; it still counts as 5 groups.
        QTest::newRow("point") << "5."
                               << "5." << true;
    }
    void theGroupsBoxLimits() {
        QFETCH(QString, text);
        QFETCH(QString, after);
        QFETCH(bool, accepted);
        KeypadPractice& p = make(20);
        // Calling `groupsBoxLeft` stands in for the box losing focus. A refused value puts "10"
        // back.
        p.setGroupsText(text);
        QCOMPARE(p.groupsBoxLeft(), accepted);
        QCOMPARE(p.groupsText(), after);
        // Start checks the box the same way (Enter starts without leaving it).
        p.setGroupsText(text);
        QCOMPARE(p.start(), accepted);
        QCOMPARE(p.running(), accepted);
    }

    void theStepperStaysWithinOneToNinetyNine() {
        KeypadPractice& p = make(20);
        const struct {
            const char* from;
            int delta;
            const char* to;
        } steps[] = {{"10", 1, "11"}, {"10", -1, "9"}, {"1", -1, "1"},  {"99", 1, "99"},
                     {"0", 1, "1"},   {"", 1, "1"},    {"5.5", 1, "7"}, {"100", -1, "99"}};
        // Values are clamped to 1–99 after the step. A fraction is rounded before stepping: "5.5"
        // becomes 6, plus 1 gives "7". "100" − 1 gives 99, and an empty or 0 box + 1 gives 1.
        for (const auto& s : steps) {
            p.setGroupsText(QString::fromLatin1(s.from));
            p.stepGroups(s.delta);
            QCOMPARE(p.groupsText(), QString::fromLatin1(s.to));
        }
    }

    void startDrawsTheGroupsAndShowsTheFirst() {
        // 20 rows: the draw reaches positions 1 to 15, repeats allowed.
        KeypadPractice& p = make(20, {1, 15, 15, 7});
        p.setGroupsText(QStringLiteral("4"));
        QVERIFY(p.start());
        QVERIFY(p.running());
        // The scripted draws give positions 1, 15, 15 and 7, which are codes 100000 + position,
        // including the repeat.
        QCOMPARE(p.groupCodes(), (QStringList{QStringLiteral("100001"), QStringLiteral("100015"),
                                              QStringLiteral("100015"), QStringLiteral("100007")}));
        QCOMPARE(p.groupAnswers(), QStringList(4, QString()));
        QCOMPARE(p.status2(), QStringLiteral("第 1 个共 4 个"));
        // These are the digits of "100001", one picture per position.
        QCOMPARE(p.digitPictures(), (std::array<int, 6>{1, 0, 0, 0, 0, 1}));
        QCOMPARE(p.message(), QStringLiteral("请在右边文本框中输入上面的数字。"));
        QCOMPARE(p.prompt(), QStringLiteral("结束键为 / 或 * 或空格。"));
        QVERIFY(!p.resultsShown());
        // Typed with the US layout.
        QCOMPARE(m_env.switches, QStringList{QStringLiteral("keyboard-us")});

        QVERIFY(group(p, QStringLiteral("100001")).groupEnded);
        QCOMPARE(p.status2(), QStringLiteral("第 2 个共 4 个"));
        // After the first group ends, the pictures move on to the second code, "100015".
        QCOMPARE(p.digitPictures(), (std::array<int, 6>{1, 0, 0, 0, 1, 5}));
    }

    void theDrawNeverLeavesOneToNMinusFive() {
        // Ten rows allow only positions 1 to 5. Ninety-nine draws make it very likely that any
        // value outside that range would show up.
        KeypadPractice& p = make(10);
        p.setGroupsText(QStringLiteral("99"));
        QVERIFY(p.start());
        for (const QString& code : p.groupCodes()) {
            const int position = code.toInt() - 100000;
            QVERIFY2(position >= 1 && position <= 5, qPrintable(code));
        }
    }

    void aGroupCodeThatIsNotAllDigitsKeepsThePictures() {
        runSql(m_env.codeBookPath(),
               {QStringLiteral("CREATE TABLE skeyboard (bianma TEXT)"),
                QStringLiteral("INSERT INTO skeyboard VALUES ('123456'), ('98x7'), ('000000'), "
                               "('000000'), ('000000'), ('000000')")});
        m_env.openCodeBook(*m_state);
        // Six rows give n − 5 = 1, so ⌊1 × 0.0⌋ + 1 = 1, which picks the second row.
        m_state->setRandom(std::make_unique<ScriptedRandom>(std::vector<double>{0.0}));
        KeypadPractice p(*m_state);
        QCOMPARE(p.load(), KeypadPractice::LoadResult::Ok);
        p.setGroupsText(QStringLiteral("1"));
        QVERIFY(p.start());
        // Position 1: "98x7" over the blank tiles.
        QCOMPARE(p.digitPictures(), (std::array<int, 6>{9, 8, -1, 7, -1, -1}));
    }

    void oneGroupFinishesAtTheSlash() {
        KeypadPractice& p = make(20, {3});
        p.setGroupsText(QStringLiteral("1"));
        QVERIFY(p.start());
        // 30000 ms is half a minute on the manual clock.
        m_clock->advance(30000);
        p.keyDown(KeypadKey::Digit9, QString());
        // Only Digit9 was pressed, but the six characters of the answer text are what count as
        // keys typed.
        const KeypadPractice::KeyResult r = p.keyDown(KeypadKey::Divide, QStringLiteral("100003"));
        QVERIFY(r.swallow && r.groupEnded && r.finished);
        QVERIFY(!p.running());
        QVERIFY(p.resultsShown());
        QCOMPARE(p.groupAnswers(), QStringList{QStringLiteral("100003")});
        QCOMPARE(p.accuracyText(), QStringLiteral("100%"));
        // Six keys in half a minute.
        QCOMPARE(p.speedText(), QStringLiteral("12键/分"));
        QCOMPARE(p.timeText(), QStringLiteral("0.5分"));
        QCOMPARE(p.message(), QStringLiteral("这是你的练习成绩。继续努力啊！"));
        QCOMPARE(p.prompt(), QStringLiteral("请先选择你想练习的组数，\n也可以直接输入。"));
        // Every key back up, the digits back to the blank tile.
        for (int k = 0; k < KeypadPractice::kKeys; ++k)
            QVERIFY(!p.keyPressed(k));
        QCOMPARE(p.digitPictures(), (std::array<int, 6>{-1, -1, -1, -1, -1, -1}));
        // A finished run ignores further keys.
        QCOMPARE(p.keyDown(KeypadKey::Space, QString()).groupEnded, false);
    }

    void wrongGroupsStillCountTheirKeys() {
        KeypadPractice& p = make(20, {1, 2, 3, 4});
        p.setGroupsText(QStringLiteral("4"));
        QVERIFY(p.start());
        m_clock->advance(90000);
        // Missing a digit, one too many, right, and right but with a letter.
        group(p, QStringLiteral("10000"), KeypadKey::Space);
        // Main-keyboard and keypad terminators are mixed here to show that any of them ends a
        // group.
        group(p, QStringLiteral("1000022"), KeypadKey::Multiply);
        group(p, QStringLiteral("100003"), KeypadKey::Slash);
        // The last group passes its text straight to the terminator; its letter makes it wrong but
        // its six characters still count.
        QCOMPARE(p.keyDown(KeypadKey::Asterisk, QStringLiteral("10000a")).finished, true);
        // Only "100003" matches its code, so 1 of 4 groups is right, which gives 25%.
        QCOMPARE(p.rightGroups(), 1);
        QCOMPARE(p.accuracyText(), QStringLiteral("25%"));
        QCOMPARE(p.keysTyped(), 5 + 7 + 6 + 6);
        // 24 keys in 1.5 minutes.
        QCOMPARE(p.speedText(), QStringLiteral("16键/分"));
        QCOMPARE(p.timeText(), QStringLiteral("1.5分"));
    }

    void keysLightWhileHeld() {
        // No scripted draws and the default group count. This test only looks at which keys light.
        KeypadPractice& p = make(20);
        QVERIFY(p.start());
        const struct {
            KeypadKey key;
            int picture; // -1: nothing lights
            bool caretToEnd;
        } keys[] = {
            {KeypadKey::Digit0, 0, false},   {KeypadKey::Digit9, 9, false},
            {KeypadKey::NumLock, 10, false}, {KeypadKey::Minus, 13, false},
            {KeypadKey::Plus, 14, false},    {KeypadKey::Decimal, 16, false},
            {KeypadKey::Editing, -1, false}, {KeypadKey::Other, -1, true},
        };
        for (const auto& k : keys) {
            // Box text "12" is passed with every key; none of these keys ends a group.
            const auto r = p.keyDown(k.key, QStringLiteral("12"));
            QVERIFY(!r.swallow && !r.groupEnded);
            QCOMPARE(r.caretToEnd, k.caretToEnd);
            for (int i = 0; i < KeypadPractice::kKeys; ++i)
                QCOMPARE(p.keyPressed(i), i == k.picture);
            p.keyUp();
            for (int i = 0; i < KeypadPractice::kKeys; ++i)
                QVERIFY(!p.keyPressed(i));
        }
        // The keypad terminators light; the main keyboard's and Space do not.
        p.keyDown(KeypadKey::Divide, QString());
        // The keypad "/" lights picture 11 and "*" lights picture 12.
        QVERIFY(p.keyPressed(11));
        p.keyUp();
        p.keyDown(KeypadKey::Multiply, QString());
        QVERIFY(p.keyPressed(12));
        p.keyUp();
        for (KeypadKey key : {KeypadKey::Slash, KeypadKey::Asterisk, KeypadKey::Space}) {
            QVERIFY(p.keyDown(key, QString()).groupEnded);
            for (int i = 0; i < KeypadPractice::kKeys; ++i)
                QVERIFY(!p.keyPressed(i));
        }
        // The five terminators pressed above (Divide, Multiply, Slash, Asterisk, Space) each ended
        // one group.
        QCOMPARE(p.groupIndex(), 5);
    }

    void leavingARunCountsTheRestWrong() {
        KeypadPractice& p = make(20, {1, 2, 3, 4, 5});
        p.setGroupsText(QStringLiteral("5"));
        QVERIFY(p.start());
        m_clock->advance(60000);
        group(p, QStringLiteral("100001"));
        group(p, QStringLiteral("100002"));
        // Abandoning counts the three unanswered groups as wrong: 2 of 5 is 40%.
        p.abandon();
        QVERIFY(!p.running());
        QCOMPARE(p.rightGroups(), 2);
        QCOMPARE(p.accuracyText(), QStringLiteral("40%"));
        // Two groups of six keys over 60000 ms is 12 keys per minute.
        QCOMPARE(p.speedText(), QStringLiteral("12键/分"));
        QCOMPARE(p.groupAnswers().mid(2), QStringList(3, QString()));
    }

    void aRunOfNoMeasurableTimeHasNoSpeed() {
        KeypadPractice& p = make(20, {1});
        p.setGroupsText(QStringLiteral("1"));
        QVERIFY(p.start());
        QVERIFY(group(p, QStringLiteral("100001")).finished);
        // No clock advance means zero elapsed minutes, so the speed is shown as 0 rather than
        // being divided out.
        QCOMPARE(p.speedText(), QStringLiteral("0键/分"));
        QCOMPARE(p.timeText(), QStringLiteral("0.0分"));
        QCOMPARE(p.accuracyText(), QStringLiteral("100%"));
    }

    void aSecondRunStartsAfresh() {
        KeypadPractice& p = make(20, {1, 2, 3});
        p.setGroupsText(QStringLiteral("1"));
        QVERIFY(p.start());
        // A wrong single group gives 0 right out of 1.
        group(p, QStringLiteral("999999"));
        QCOMPARE(p.accuracyText(), QStringLiteral("0%"));
        p.setGroupsText(QStringLiteral("2"));
        QVERIFY(p.start());
        QVERIFY(!p.resultsShown());
        // Starting again clears the key count, the group index and the shown results from the
        // first run.
        QCOMPARE(p.keysTyped(), 0);
        QCOMPARE(p.groupIndex(), 0);
        QCOMPARE(p.groupCodes().size(), 2);
        QCOMPARE(p.status2(), QStringLiteral("第 1 个共 2 个"));
    }
};

QTEST_MAIN(TestKeypadPractice)
#include "TestKeypadPractice.moc"
