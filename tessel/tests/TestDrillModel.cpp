/*
 * Qt Test cases that drive a DrillModel through its public calls and check what it reports, with
 * no window shown. Each test writes a table into the code book that Environment provides and opens
 * the book into a TesselState. It then builds a DrillModel from a DrillScreens config and loads it
 * before calling start, judge, keyReleased, tick, pauseOrResume, end or the close calls. The
 * checks cover slots, counters, status texts and what RecordingOwner and Environment recorded.
 * init and cleanup wrap every test, and cleanup drops the model before the state it was built on.
 * A ScriptedRandom or a time box text must be set before the model is made or started.
 */
#include "TestSupport.h"
#include "logic/drills/DrillModel.h"
#include "logic/drills/DrillScreens.h"

#include <QSet>
#include <QTest>

using namespace TesselTest;

// Holds one fixture per test: the environment, the state, the recording owner and the model under
// test, rebuilt by init and torn down by cleanup.
class TestDrillModel : public QObject {
    Q_OBJECT

private:
    // Reset in init. It gives the code book path, opens the book into the state and records every
    // keyboard switch in `switches`.
    Environment m_env;
    // Recreated in init and passed to each DrillModel. cleanup resets the model first, so no model
    // outlives the state it was built with.
    std::unique_ptr<TesselState> m_state;
    // Counts starts, histories and exit questions, and keeps finished results and played sounds.
    // `exitAnswers` is a script of replies that each question consumes from the front.
    RecordingOwner m_owner;
    // The model under test. Assigning a new one destroys the previous model, so a reference
    // returned earlier must not be used afterwards.
    std::unique_ptr<DrillModel> m_model;

    // A model of `form` running `exercise` over the given rows. A form that
    // does not run the exercise, or a table that does not load, fails the
    // test (and a two-character drill stands in, so the test ends cleanly).
    DrillModel& make(const QString& form, const QString& exercise, const Rows& rows) {
        auto config = DrillScreens::config(form, exercise);
        if (!config) {
            QTest::qFail(qPrintable(form + QStringLiteral(" does not run ") + exercise), __FILE__,
                         __LINE__);
            // qFail only records the failure and returns, so this fallback keeps `*config` from
            // reading an empty optional before the test returns.
            config =
                DrillScreens::config(QStringLiteral("Frmcizu2"), QStringLiteral("二字词组训练"));
        }
        // The table is written before the book is opened so that the opened book contains it.
        addTable(m_env.codeBookPath(), config->table, rows);
        m_env.openCodeBook(*m_state);
        // Set before the model is built, since the welcome text names the exercise (for example
        // 欢迎你开始二字词组训练).
        m_state->exerciseName = exercise;
        m_model = std::make_unique<DrillModel>(*config, *m_state, m_owner);
        // A load that is not Ok is recorded as a failure, but the model is still returned so the
        // caller's steps run against it.
        if (m_model->load() != DrillModel::LoadResult::Ok)
            QTest::qFail("the drill's table did not load", __FILE__, __LINE__);
        return *m_model;
    }

    // The default of 40 two-character rows gives enough distinct rows for one 16-slot page.
    DrillModel& twoCharacterDrill(int rows = 40) {
        return make(QStringLiteral("Frmcizu2"), QStringLiteral("二字词组训练"),
                    phraseRows(rows, 2));
    }

    // The stroke-shape drill of `form` over 60 pictures with codes of one to
    // four digits.
    DrillModel& pictureDrill(const QString& form = QStringLiteral("Frmbixing800"),
                             const QString& exercise = QStringLiteral("笔形训练")) {
        auto config = DrillScreens::config(form, exercise);
        // Unlike make there is no fallback config here, so a form that does not run the exercise
        // aborts the whole run.
        if (!config)
            qFatal("%s does not run %s", qPrintable(form), qPrintable(exercise));
        // Sixty picture rows: the second column is the picture and the first is a code of one to
        // four digits, as the picture tests check.
        addPictureTable(m_env.codeBookPath(), config->table, pictureRows(60));
        m_env.openCodeBook(*m_state);
        m_state->exerciseName = exercise;
        m_model = std::make_unique<DrillModel>(*config, *m_state, m_owner);
        if (m_model->load() != DrillModel::LoadResult::Ok)
            QTest::qFail("the pictures did not load", __FILE__, __LINE__);
        return *m_model;
    }

    // Types `text` into a picture drill's box, the last key coming up.
    static void typeAndRelease(DrillModel& m, int slot, const QString& text) {
        // In a picture drill judge alone counts nothing. The keyReleased that follows judges the
        // box once the whole code is in it.
        m.judge(slot, text);
        m.keyReleased(slot, text, false);
    }

    static void typeRight(DrillModel& m, int slot) {
        // A copy, as a box holds its own text: a reference into the page
        // would change with it when a new page is drawn.
        const QString target = m.slots()[size_t(slot)].target;
        m.judge(slot, target);
    }
    static void typeWrong(DrillModel& m, int slot) {
        QString text = m.slots()[size_t(slot)].target;
        // Only the first character changes, so the length still matches the target and the model
        // judges the text at once.
        text[0] = QChar(0x4E00);
        m.judge(slot, text);
    }
    static void ticks(DrillModel& m, int n) {
        // Each tick takes one second off the clock: three ticks turn 02:00 into 01:57.
        for (int i = 0; i < n; ++i)
            m.tick();
    }

private Q_SLOTS:
    void init() {
        // Order matters: the environment is reset before the new state is prepared with its paths.
        m_env.reset();
        m_state = std::make_unique<TesselState>();
        m_env.prepare(*m_state);
        // A fresh owner makes every count and list start from zero and leaves no scripted answers.
        m_owner = RecordingOwner();
    }
    void cleanup() {
        // The model goes first because it was built on the state that is reset next.
        m_model.reset();
        m_state.reset();
        QCOMPARE(m_owner.exitAnswers.size(), size_t(0)); // every scripted answer asked for
    }

    // Thirty rows give a count of 30. Before a run nothing is judged, so the accuracy reads 0% and
    // only Start is enabled.
    void loadShowsTheWelcomeAndCountsTheTable() {
        DrillModel& m = twoCharacterDrill(30);
        QCOMPARE(m.recordCount(), 30);
        QCOMPARE(m.state(), DrillModel::State::Idle);
        QCOMPARE(m.status(1), QStringLiteral("欢迎你开始二字词组训练"));
        QCOMPARE(m.accuracyText(), QStringLiteral("0%"));
        QVERIFY(m.startEnabled());
        QVERIFY(!m.pauseEnabled());
        QVERIFY(!m.endEnabled());
        QVERIFY(!m.timerOn());
        QVERIFY(m.setupPanelVisible());
    }

    // With the time box left at its default of 10 the clock reads 10:00. Start records one switch,
    // one start with the owner and a focus request for slot 0.
    void startDrawsAPageAndRunsTheClock() {
        DrillModel& m = twoCharacterDrill(30);
        m.start();
        QCOMPARE(m.state(), DrillModel::State::Running);
        QCOMPARE(m.status(4), QStringLiteral("10:00"));
        QCOMPARE(m.status(1), QStringLiteral("请在文本框中输入对应的词组"));
        QVERIFY(!m.startEnabled() && m.pauseEnabled() && m.endEnabled());
        QCOMPARE(m.pauseCaption(), QStringLiteral("暂停"));
        QVERIFY(m.timerOn());
        QVERIFY(!m.setupPanelVisible());
        QCOMPARE(m_env.switches, QStringList{QStringLiteral("t")});
        QCOMPARE(m_owner.starts, 1);
        QCOMPARE(m.takeFocusRequest(), std::optional<int>(0));

        // Sixteen different targets, never the table's last row.
        const Rows rows = phraseRows(30, 2);
        QSet<QString> seen;
        for (size_t i = 0; i < m.slots().size(); ++i) {
            const auto& s = m.slots()[i];
            QVERIFY(!s.target.isEmpty());
            QVERIFY(s.target != rows.back().second);
            seen.insert(s.target);
            // Only the first box is enabled; the others wait until the box before them is judged.
            QCOMPARE(s.enabled, i == 0);
            QVERIFY(!s.wrong && s.input.isEmpty() && s.visible);
            const auto row = std::find_if(rows.begin(), rows.end(),
                                          [&](const auto& r) { return r.second == s.target; });
            QCOMPARE(s.code, row->first);
        }
        QCOMPARE(seen.size(), 16);
    }

    // A two-character target is judged only when the input reaches two characters. The first
    // character alone counts nothing and moves no focus.
    void aPhraseTypedCharacterByCharacterIsJudgedOnItsSecond() {
        DrillModel& m = twoCharacterDrill();
        m.start();
        m.takeFocusRequest();
        const QString target = m.slots()[0].target;
        m.judge(0, target.left(1));
        QCOMPARE(m.totalChars(), 0);
        QVERIFY(m.slots()[0].enabled);
        QVERIFY(!m.takeFocusRequest());

        // A right answer counts both characters, 2 / 2 and 100%, disables slot 0 and hands the
        // focus to slot 1.
        m.judge(0, target);
        QCOMPARE(m.correctChars(), 2);
        QCOMPARE(m.totalChars(), 2);
        QCOMPARE(m.status(2), QStringLiteral("正确/总计: 2 / 2字"));
        QCOMPARE(m.accuracyText(), QStringLiteral("100%"));
        QVERIFY(!m.slots()[0].enabled && !m.slots()[0].wrong);
        QVERIFY(m.slots()[1].enabled);
        QCOMPARE(m.currentSlot(), 1);
        QCOMPARE(m.takeFocusRequest(), std::optional<int>(1));
    }

    // A wrong answer counts its characters (0 right of 2) and still moves on. The judged box stays
    // closed to later text, and input longer than the target is not judged.
    void theFirstCompleteAttemptDecides() {
        DrillModel& m = twoCharacterDrill();
        m.start();
        typeWrong(m, 0);
        QVERIFY(m.slots()[0].wrong);
        QVERIFY(!m.slots()[0].enabled);
        QCOMPARE(m.currentSlot(), 1);
        QCOMPARE(m.correctChars(), 0);
        QCOMPARE(m.totalChars(), 2);
        QCOMPARE(m.accuracyText(), QStringLiteral("0%"));
        // The judged box cannot be corrected.
        typeRight(m, 0);
        QCOMPARE(m.totalChars(), 2);
        QCOMPARE(m.currentSlot(), 1);
        // Text longer than the judging length waits.
        m.judge(1, m.slots()[1].target + QStringLiteral("多"));
        QCOMPARE(m.totalChars(), 2);
    }

    // The scripted draws make the pages known in advance. The first page is 16 targets × 2
    // characters = 32, all right.
    void theLastSlotCountsBeforeANewPage() {
        // Known pages: rows 0-15, then rows 16-31, then rows 32-39 and 0-7
        // (row 40, the last, is never drawn).
        std::vector<int> pages;
        for (int p = 0; p < 48; ++p)
            pages.push_back(p % 40);
        // The random source is replaced before make, so the model draws from the script from its
        // first page onward.
        m_state->setRandom(std::make_unique<ScriptedRandom>(drawsOf(41, pages)));
        const Rows rows = phraseRows(41, 2);
        DrillModel& m = make(QStringLiteral("Frmcizu2"), QStringLiteral("二字词组训练"), rows);
        m.start();
        QCOMPARE(m.slots()[15].target, rows[15].second);
        for (int i = 0; i < 15; ++i)
            typeRight(m, i);
        m.takeFocusRequest();
        // The old page's last target, typed right: judged and counted against
        // that target before the new page replaces it.
        typeRight(m, 15);
        QCOMPARE(m.correctChars(), 32);
        QCOMPARE(m.totalChars(), 32);
        QCOMPARE(m.status(2), QStringLiteral("正确/总计: 32 / 32字"));
        QCOMPARE(m.accuracyText(), QStringLiteral("100%"));
        QCOMPARE(m.slots()[15].target, rows[31].second); // the new page
        QCOMPARE(m.slots()[0].target, rows[16].second);
        QCOMPARE(m.currentSlot(), 0);
        QCOMPARE(m.takeFocusRequest(), std::optional<int>(0));
        QVERIFY(m.slots()[0].enabled);
        for (size_t i = 1; i < 16; ++i)
            QVERIFY(!m.slots()[i].enabled && m.slots()[i].input.isEmpty());
        // A wrong last slot is counted wrong, and the fresh page starts white.
        for (int i = 0; i < 15; ++i)
            typeRight(m, i);
        typeWrong(m, 15);
        // Second page: 15 right × 2 = 30 plus the wrong last target's 2 gives 32 + 30 = 62 right
        // of 32 + 32 = 64.
        QCOMPARE(m.correctChars(), 62);
        QCOMPARE(m.totalChars(), 64);
        // The wrong mark belongs to the old page; the new page's slot 15 starts unmarked.
        QVERIFY(!m.slots()[15].wrong);
        QCOMPARE(m.slots()[0].target, rows[32].second);
    }

    // A 2-minute run shows 02:00, and three ticks bring it to 01:57. While paused, ticks change
    // nothing and the page is disabled. Resuming gives the focus to slot 2 because slots 0 and 1
    // were judged.
    void pauseAndResumeKeepTheSlotAndTheClock() {
        DrillModel& m = twoCharacterDrill();
        m.setTimeBoxText(QStringLiteral("2"));
        m.start();
        typeRight(m, 0);
        typeRight(m, 1);
        ticks(m, 3);
        QCOMPARE(m.status(4), QStringLiteral("01:57"));
        m.pauseOrResume();
        QCOMPARE(m.state(), DrillModel::State::Paused);
        QCOMPARE(m.pauseCaption(), QStringLiteral("继续"));
        QVERIFY(!m.endEnabled() && m.pauseEnabled() && !m.startEnabled());
        QVERIFY(!m.timerOn() && !m.pageEnabled() && !m.setupPanelVisible());
        ticks(m, 5); // a late tick of a stopped timer changes nothing
        QCOMPARE(m.status(4), QStringLiteral("01:57"));
        m.takeFocusRequest();
        m.pauseOrResume();
        QCOMPARE(m.state(), DrillModel::State::Running);
        QCOMPARE(m.pauseCaption(), QStringLiteral("暂停"));
        QVERIFY(m.timerOn() && m.pageEnabled() && m.endEnabled());
        QCOMPARE(m.takeFocusRequest(), std::optional<int>(2));
        QVERIFY(m.slots()[2].enabled);
        m.tick();
        QCOMPARE(m.status(4), QStringLiteral("01:56"));
        // Pausing does not switch the keyboard.
        QCOMPARE(m_env.switches, QStringList{QStringLiteral("t")});
    }

    // A one-minute run ends on its 60th tick. One right and one wrong target give 2 of 4
    // characters over 1.0 minute. The run finishes with the SOUND sound, returns to Idle and
    // records a switch to keyboard-us.
    void theCountdownEndsTheRunWithTheSound() {
        DrillModel& m = twoCharacterDrill();
        m.setTimeBoxText(QStringLiteral("1"));
        m.start();
        typeRight(m, 0);
        typeWrong(m, 1);
        ticks(m, 59);
        QCOMPARE(m.status(4), QStringLiteral("00:01"));
        QVERIFY(m_owner.finishes.empty());
        m.tick();
        QCOMPARE(m.status(4), QStringLiteral("00:00"));
        QCOMPARE(m_owner.sounds, QStringList{QStringLiteral("SOUND")});
        QCOMPARE(m_owner.finishes.size(), size_t(1));
        QCOMPARE(m_owner.finishes[0].correct, 2);
        QCOMPARE(m_owner.finishes[0].total, 4);
        QCOMPARE(m_owner.finishes[0].minutes(), 1.0);
        QCOMPARE(m.state(), DrillModel::State::Idle);
        QVERIFY(!m.timerOn());
        QCOMPARE(m_env.switches, (QStringList{QStringLiteral("t"), QStringLiteral("keyboard-us")}));
    }

    // Minutes come from ticks over the chosen limit. 30 ticks give 0.5 and 150 ticks give 2.5,
    // which is 150 seconds / 60. Five right targets × 2 characters give a total of 10.
    void thirtyTicksOfAOneMinuteRunAreHalfAMinute() {
        DrillModel& m = twoCharacterDrill();
        m.setTimeBoxText(QStringLiteral("1"));
        m.start();
        for (int i = 0; i < 5; ++i)
            typeRight(m, i);
        ticks(m, 30);
        m.end();
        QCOMPARE(m_owner.finishes.size(), size_t(1));
        QCOMPARE(m_owner.finishes[0].minutes(), 0.5);
        QCOMPARE(m_owner.finishes[0].total, 10);
        // A longer run: 10 minutes, 150 ticks → 2.5 minutes.
        m.setTimeBoxText(QStringLiteral("10"));
        m.start();
        typeRight(m, 0);
        ticks(m, 150);
        m.end();
        QCOMPARE(m_owner.finishes.size(), size_t(2));
        QCOMPARE(m_owner.finishes[1].minutes(), 2.5);
        QCOMPARE(m_owner.finishes[1].seconds, 150);
    }

    // A run ended before any tick, and one ended with ticks but nothing judged, both record no
    // result. The second start clears the counters, so the total is 0 after it.
    void noResultBeforeTheFirstTickOrWithNothingJudged() {
        DrillModel& m = twoCharacterDrill();
        m.start();
        typeRight(m, 0);
        m.end(); // no tick yet
        m.start();
        ticks(m, 10);
        m.end(); // nothing judged
        QVERIFY(m_owner.finishes.empty());
        QCOMPARE(m.state(), DrillModel::State::Idle);
        QCOMPARE(m.totalChars(), 0);
    }

    // Three right of seven single characters is 42.857…%, shown as 42%, so the fraction is cut off
    // rather than rounded.
    void threeRightOfSevenShow42Percent() {
        DrillModel& m =
            make(QStringLiteral("frmwubushou"), QStringLiteral("字二键简码"), phraseRows(60, 1));
        m.start();
        for (int i = 0; i < 7; ++i)
            i < 3 ? typeRight(m, i) : typeWrong(m, i);
        QCOMPARE(m.accuracyText(), QStringLiteral("42%"));
        QCOMPARE(m.status(2), QStringLiteral("正确/总计: 3 / 7字"));
    }

    // exitPressed alone asks nothing; the question comes with closeRequested. The answer is
    // scripted just before that call because each question takes the next scripted reply.
    void exitDuringARunAsksAndNoKeepsItGoing() {
        DrillModel& m = twoCharacterDrill();
        m.start();
        // Nothing judged yet: no question.
        m.takeFocusRequest();
        typeRight(m, 0);
        m.takeFocusRequest();
        m.exitPressed();
        m_owner.exitAnswers = {false};
        QVERIFY(!m.closeRequested());
        QCOMPARE(m_owner.exitQuestions, 1);
        QCOMPARE(m.state(), DrillModel::State::Running);
        QVERIFY(m.timerOn());
        QCOMPARE(m_env.switches.last(), QStringLiteral("keyboard-us"));
        // Declining leaves the run going, clock on, with no new focus request. Later judging still
        // counts: 2 + 2 = 4.
        QVERIFY(!m.takeFocusRequest()); // the focus stays where it was
        typeRight(m, 1);
        QCOMPARE(m.totalChars(), 4);

        m_owner.exitAnswers = {true};
        // Accepting stops the clock but stores no finish for the abandoned run.
        QVERIFY(m.closeRequested());
        QCOMPARE(m_owner.exitQuestions, 2);
        QVERIFY(!m.timerOn());
        QVERIFY(m_owner.finishes.empty()); // an abandoned run records nothing
    }

    // An idle model and a paused run with nothing judged both close without a question, so
    // exitQuestions stays 0.
    void closingAsksNothingWhenIdleOrNothingJudged() {
        DrillModel& m = twoCharacterDrill();
        QVERIFY(m.closeRequested());
        // The second model reuses the table already in the opened code book. Building it replaces
        // the first model, so `m` is not touched again.
        DrillModel& again = twoCharacterDrillAgain();
        again.start();
        again.pauseOrResume();
        QVERIFY(again.closeRequested());
        QCOMPARE(m_owner.exitQuestions, 0);
    }

    // Both scripted refusals are used. While running, a refused close hands the focus back to slot
    // 1. While paused, it leaves the focus alone.
    void afterNoTheShortCodeScreenHandsTheFocusBack() {
        DrillModel& m =
            make(QStringLiteral("Frmcijm"), QStringLiteral("词一键简码"), phraseRows(40, 2));
        m.start();
        typeRight(m, 0);
        m.takeFocusRequest();
        m_owner.exitAnswers = {false, false};
        QVERIFY(!m.closeRequested());
        QCOMPARE(m.takeFocusRequest(), std::optional<int>(1));
        m.pauseOrResume();
        m.takeFocusRequest();
        QVERIFY(!m.closeRequested());
        QVERIFY(!m.takeFocusRequest()); // paused: left alone
    }

    // A five-character target counts nothing at four characters. At the fifth character it counts
    // 5 / 5.
    void aFiveCharacterTargetIsJudgedOnItsFifthCharacter() {
        DrillModel& m =
            make(QStringLiteral("Frmcizu5"), QStringLiteral("多字词组训练"), phraseRows(20, 5));
        m.start();
        const QString target = m.slots()[0].target;
        QCOMPARE(target.size(), 5);
        m.judge(0, target.left(4));
        QCOMPARE(m.totalChars(), 0);
        m.judge(0, target);
        QCOMPARE(m.totalChars(), 5);
        QCOMPARE(m.correctChars(), 5);
        QCOMPARE(m.status(2), QStringLiteral("正确/总计: 5 / 5字"));
    }

    // Ten 5-character rows and ten 7-character rows. Each judged target adds its own length, so
    // the expected total is the sum of the first 12 targets' sizes.
    void mixedLengthsCountTheirOwnLength() {
        Rows rows = phraseRows(10, 5);
        const Rows longer = phraseRows(10, 7);
        rows.insert(rows.end(), longer.begin(), longer.end());
        DrillModel& m = make(QStringLiteral("Frmcizu5800"), QStringLiteral("多字词组训练"), rows);
        m.start();
        int expected = 0;
        for (int i = 0; i < 12; ++i) {
            expected += int(m.slots()[size_t(i)].target.size());
            typeWrong(m, i);
        }
        QCOMPARE(m.totalChars(), expected);
        QCOMPARE(m.correctChars(), 0);
    }

    // A one-character target is judged at its first character. A stray digit is counted wrong (1
    // of 2) and moves the focus on to slot 2.
    void aSingleCharacterIsJudgedAtOnce() {
        DrillModel& m =
            make(QStringLiteral("frmwubushou"), QStringLiteral("字一键简码"), phraseRows(60, 1));
        m.start();
        typeRight(m, 0);
        QCOMPARE(m.totalChars(), 1);
        QCOMPARE(m.correctChars(), 1);
        // A digit typed while the input method is off lands as a wrong answer.
        m.judge(1, QStringLiteral("5"));
        QVERIFY(m.slots()[1].wrong);
        QCOMPARE(m.totalChars(), 2);
        QCOMPARE(m.correctChars(), 1);
        QCOMPARE(m.currentSlot(), 2);
    }

    // The columns give each screen's joiner text and what the hint adds for a target that is not
    // its code's first candidate. The 800 single-character screens use no trailing space in the
    // joiner. The short-code screens append a key note to both the status and the box.
    void theF2Hint_data() {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("exercise");
        QTest::addColumn<int>("length");
        QTest::addColumn<QString>("joiner");
        // What the hint adds when the target is not its code's first
        // candidate: the key that selects it.
        QTest::addColumn<QString>("keyStatus");
        QTest::addColumn<QString>("keyBox");
        const QString none;
        const QString minusStatus = QStringLiteral("（再按小键盘的 - 键）");
        const QString minusBox = QStringLiteral(" -");
        QTest::newRow("Frmcizu2") << QStringLiteral("Frmcizu2") << QStringLiteral("二字词组训练")
                                  << 2 << QStringLiteral(" 的Tessel码为 ") << none << none;
        QTest::newRow("Frmcijm800")
            << QStringLiteral("Frmcijm800") << QStringLiteral("词二键简码") << 2
            << QStringLiteral("  的Tessel码为 ") << minusStatus << minusBox;
        QTest::newRow("Frmcijm") << QStringLiteral("Frmcijm") << QStringLiteral("词一键简码") << 2
                                 << QStringLiteral(" 的Tessel码为 ") << minusStatus << minusBox;
        QTest::newRow("frmwubushou800")
            << QStringLiteral("frmwubushou800") << QStringLiteral("四码汉字训练") << 1
            << QStringLiteral(" 的Tessel码为") << none << none;
        QTest::newRow("frmwubushou 字一键简码")
            << QStringLiteral("frmwubushou") << QStringLiteral("字一键简码") << 1
            << QStringLiteral(" 的Tessel码为") << none << none;
    }

    // The status reads target + joiner + code + key note. It stays after hintUp, which only hides
    // the box and stops swallowing F1.
    void theF2Hint() {
        QFETCH(QString, form);
        QFETCH(QString, exercise);
        QFETCH(int, length);
        QFETCH(QString, joiner);
        QFETCH(QString, keyStatus);
        QFETCH(QString, keyBox);
        DrillModel& m = make(form, exercise, phraseRows(80, length));
        m.start();
        typeRight(m, 0);
        // A reference into the page, read while slot 1's page is still current; no new page is
        // drawn before its last use.
        const auto& slot = m.slots()[1];
        m.hintDown(1);
        const QString hint = slot.target + joiner + slot.code + keyStatus;
        QCOMPARE(m.status(1), hint);
        QVERIFY(m.hintShown());
        QCOMPARE(m.hintText(), slot.code + keyBox);
        QCOMPARE(m.hintSlot(), 1);
        QVERIFY(m.swallowsF1());
        m.hintUp();
        QVERIFY(!m.hintShown() && !m.swallowsF1());
        QCOMPARE(m.status(1), hint);
        // The hint alone does not make the target wrong.
        typeRight(m, 1);
        QCOMPARE(m.correctChars(), m.totalChars());
    }

    // Accepted values are 1 to 60 after rounding half to even: .5 becomes 0 and is rejected, 2.5
    // gives 2, 3.5 gives 4, and "7." gives 7. A rejected text shows the 1-60 message and is
    // replaced by 10.
    void theTimeBox_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("rejected"); // message and "10" on leaving
        QTest::addColumn<int>("limit");     // minutes used by Start
        QTest::newRow("empty") << QString() << true << 10;
        QTest::newRow("0") << QStringLiteral("0") << true << 10;
        QTest::newRow("61") << QStringLiteral("61") << true << 10;
        QTest::newRow("point") << QStringLiteral(".") << true << 10;
        QTest::newRow("half rounds to 0") << QStringLiteral(".5") << true << 10;
        QTest::newRow("1") << QStringLiteral("1") << false << 1;
        QTest::newRow("60") << QStringLiteral("60") << false << 60;
        QTest::newRow("2.5 to even 2") << QStringLiteral("2.5") << false << 2;
        QTest::newRow("3.5 to even 4") << QStringLiteral("3.5") << false << 4;
        QTest::newRow("7.") << QStringLiteral("7.") << false << 7;
    }

    // Each case is checked twice, once when the box loses focus and once by start on a box that
    // never did.
    void theTimeBox() {
        QFETCH(QString, text);
        QFETCH(bool, rejected);
        QFETCH(int, limit);
        DrillModel& m = twoCharacterDrill();
        m.setTimeBoxText(text);
        m.timeBoxLeft();
        QCOMPARE(m.status(1), rejected ? QStringLiteral("请在文本框中输入1-60之间的数字")
                                       : QStringLiteral("欢迎你开始二字词组训练"));
        QCOMPARE(m.timeBoxText(), rejected ? QStringLiteral("10") : text);
        m.setTimeBoxText(text); // Start also guards a box that never lost the focus
        m.start();
        QCOMPARE(m.timeLimit(), limit);
        QCOMPARE(m.timeBoxText(), rejected ? QStringLiteral("10") : text);
        // The limit is shown zero-padded to two digits: 1 becomes 01:00 and 60 becomes 60:00.
        QCOMPARE(m.status(4), QStringLiteral("%1:00").arg(limit, 2, 10, QLatin1Char('0')));
    }

    void timeBoxKeysAndStepper() {
        for (QChar c : QStringLiteral("0123456789."))
            QVERIFY(DrillModel::timeBoxAccepts(c));
        // Character 8, the backspace, is accepted alongside the digits and the point so that the
        // box can still be edited.
        QVERIFY(DrillModel::timeBoxAccepts(QChar(8)));
        for (QChar c : QStringLiteral("a-+ ,e"))
            QVERIFY(!DrillModel::timeBoxAccepts(c));
        DrillModel& m = twoCharacterDrill();
        m.setTimeBoxText(QStringLiteral("60"));
        // The stepper stays within 1 to 60: 60 + 1 stays 60 and 1 - 1 stays 1.
        m.stepTimeBox(1);
        QCOMPARE(m.timeBoxText(), QStringLiteral("60"));
        m.stepTimeBox(-1);
        QCOMPARE(m.timeBoxText(), QStringLiteral("59"));
        m.setTimeBoxText(QStringLiteral("1"));
        m.stepTimeBox(-1);
        QCOMPARE(m.timeBoxText(), QStringLiteral("1"));
    }

    // After end, the two-character screen keeps its last page as it was, wrong marks and all. The
    // single-character screen empties and hides every box.
    void endClearsTheSingleCharacterPageOnly() {
        {
            DrillModel& m = twoCharacterDrill();
            m.start();
            typeRight(m, 0);
            typeWrong(m, 1);
            m.tick();
            const auto page = m.slots();
            m.end();
            QCOMPARE(m.status(1), QStringLiteral("欢迎你开始二字词组训练"));
            QCOMPARE(m.status(2), QString());
            QCOMPARE(m.accuracyText(), QStringLiteral("0%"));
            QVERIFY(m.setupPanelVisible() && m.startEnabled());
            for (size_t i = 0; i < page.size(); ++i) {
                QCOMPARE(m.slots()[i].target, page[i].target);
                QCOMPARE(m.slots()[i].wrong, page[i].wrong);
                QVERIFY(m.slots()[i].visible);
            }
        }
        // Running cleanup and then init by hand gives the second half of the test a fresh fixture.
        // It also applies cleanup's check on scripted answers.
        cleanup();
        init();
        DrillModel& m =
            make(QStringLiteral("frmwubushou"), QStringLiteral("字二键简码"), phraseRows(60, 1));
        QVERIFY(!m.slots()[0].visible); // hidden until the first page
        m.start();
        QVERIFY(m.slots()[0].visible);
        typeWrong(m, 0);
        m.tick();
        m.end();
        QCOMPARE(m.status(1), QStringLiteral("欢迎你开始字二键简码训练"));
        for (const auto& s : m.slots())
            QVERIFY(s.input.isEmpty() && !s.wrong && !s.enabled && !s.visible);
        QCOMPARE(m_owner.sounds, QStringList());
    }

    // On the single-character screen a run that runs out of time plays COMPLETE. Nothing was
    // typed, so no result is stored.
    void theSingleCharacterScreenEndsWithComplete() {
        DrillModel& m = make(QStringLiteral("frmwubushou800"), QStringLiteral("进阶汉字训练"),
                             phraseRows(60, 1));
        m.setTimeBoxText(QStringLiteral("1"));
        m.start();
        ticks(m, 60);
        QCOMPARE(m_owner.sounds, QStringList{QStringLiteral("COMPLETE")});
        QVERIFY(m_owner.finishes.empty()); // nothing typed
    }

    // Only the plain frmwubushou form trims the blanks around 天. The 800 form shows " 天 ", so
    // typing 天 there gives no right character.
    void blanksAreRemovedOnlyByThePlainSingleCharacterScreen_data() {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("shown");
        QTest::newRow("frmwubushou") << QStringLiteral("frmwubushou") << QStringLiteral("天");
        QTest::newRow("frmwubushou800")
            << QStringLiteral("frmwubushou800") << QStringLiteral(" 天 ");
    }

    void blanksAreRemovedOnlyByThePlainSingleCharacterScreen() {
        QFETCH(QString, form);
        QFETCH(QString, shown);
        DrillModel& m = make(form, QStringLiteral("小于四码汉字训练"),
                             Rows{{QStringLiteral("1"), QStringLiteral(" 天 ")}});
        m.start();
        QCOMPARE(m.slots()[0].target, shown);
        m.judge(0, QStringLiteral("天"));
        QCOMPARE(m.correctChars(), form == QStringLiteral("frmwubushou") ? 1 : 0);
    }

    // Four rows leave three drawable rows for 16 slots, so targets repeat. All three appear and
    // the fourth never does.
    void aSmallTableRepeatsTargets() {
        DrillModel& m = twoCharacterDrill(4);
        m.start();
        const Rows rows = phraseRows(4, 2);
        QSet<QString> seen;
        for (const auto& s : m.slots()) {
            QVERIFY(!s.target.isEmpty());
            seen.insert(s.target);
        }
        // All three drawable rows appear; the last row never does.
        QCOMPARE(seen, (QSet<QString>{rows[0].second, rows[1].second, rows[2].second}));
    }

    // Only a table named "other" exists. Every form here fails to load except Frmcijm, which loads
    // but then refuses to start.
    void aMissingTable_data() {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("exercise");
        QTest::addColumn<bool>("fails");
        QTest::newRow("frmwubushou")
            << QStringLiteral("frmwubushou") << QStringLiteral("四码汉字训练") << true;
        QTest::newRow("Frmcizu3800")
            << QStringLiteral("Frmcizu3800") << QStringLiteral("三字词组训练") << true;
        QTest::newRow("Frmcijm opens")
            << QStringLiteral("Frmcijm") << QStringLiteral("词一键简码") << false;
        QTest::newRow("Frmcijm800")
            << QStringLiteral("Frmcijm800") << QStringLiteral("词一键简码") << true;
    }

    void aMissingTable() {
        QFETCH(QString, form);
        QFETCH(QString, exercise);
        QFETCH(bool, fails);
        // With three one-character rows in "other", the only table in the book is never the
        // drill's own table.
        addTable(m_env.codeBookPath(), QStringLiteral("other"), phraseRows(3, 1));
        m_env.openCodeBook(*m_state);
        const auto config = DrillScreens::config(form, exercise);
        QVERIFY(config);
        DrillModel m(*config, *m_state, m_owner);
        QCOMPARE(m.load() == DrillModel::LoadResult::DatabaseError, fails);
        if (!fails) {
            // The window opens, but there is nothing to practise.
            QVERIFY(!m.start());
            QCOMPARE(m.state(), DrillModel::State::Idle);
        }
    }

    // A table without rows gives no page: Start is refused and nothing runs,
    // so no run of blank targets can store a 0 % result.
    void anEmptyTableDoesNotStart() {
        DrillModel& m = make(QStringLiteral("frmwubushou800"), QStringLiteral("字一键简码"), {});
        QCOMPARE(m.recordCount(), 0);
        QVERIFY(!m.start());
        QCOMPARE(m.state(), DrillModel::State::Idle);
        QVERIFY(!m.timerOn() && m.startEnabled() && m.setupPanelVisible());
        QVERIFY(m_env.switches.isEmpty());
        QCOMPARE(m_owner.starts, 0);
        QCOMPARE(m.status(1), QStringLiteral("欢迎你开始字一键简码训练"));
        m.tick();
        m.end();
        QVERIFY(m_owner.finishes.empty());
        // One row is enough: it is drawn again and again.
        m_env.reset();
        m_env.prepare(*m_state);
        // With a single row every one of the page's slots draws that row.
        DrillModel& one = make(QStringLiteral("frmwubushou800"), QStringLiteral("字一键简码"),
                               {{QStringLiteral("1"), QStringLiteral("一")}});
        QVERIFY(one.start());
        for (const auto& s : one.slots())
            QCOMPARE(s.target, QStringLiteral("一"));
    }

    // A resize only hands the focus back while running, to the current slot 1. When idle or paused
    // it requests nothing and leaves the boxes disabled.
    void resizeHandsTheFocusBackOnlyWhileRunning() {
        DrillModel& m = twoCharacterDrill();
        m.resized();
        QVERIFY(!m.takeFocusRequest());
        for (const auto& s : m.slots())
            QVERIFY(!s.enabled && s.visible);
        m.start();
        typeRight(m, 0);
        m.takeFocusRequest();
        m.resized();
        QCOMPARE(m.takeFocusRequest(), std::optional<int>(1));
        QVERIFY(m.slots()[1].enabled && !m.slots()[2].enabled);
        m.pauseOrResume();
        m.resized();
        QVERIFY(!m.takeFocusRequest());
        QVERIFY(!m.slots()[1].enabled);
    }

    // The picture page has 45 slots. Each has an empty target, a picture from the table's second
    // column and that row's code. Start and end record only the keyboard-us switch.
    void aPictureDrillTypesWithoutTheInputMethod() {
        DrillModel& m = pictureDrill();
        QCOMPARE(m.slots().size(), size_t(45));
        m.start();
        // The page switches to the US layout; the input method is never asked for.
        QCOMPARE(m_env.switches, QStringList{QStringLiteral("keyboard-us")});
        QCOMPARE(m.status(1), QStringLiteral("请在文本框输入对应的数字"));
        const auto rows = pictureRows(60);
        for (const auto& s : m.slots()) {
            QVERIFY(s.target.isEmpty());
            const auto row = std::find_if(rows.begin(), rows.end(),
                                          [&](const auto& r) { return r.second == s.picture; });
            QVERIFY(row != rows.end());
            QCOMPARE(s.code, row->first);
        }
        // A change of the box judges nothing; the key coming up does.
        const QString code = m.slots()[0].code;
        m.judge(0, code);
        QCOMPARE(m.totalChars(), 0);
        m.keyReleased(0, code, false);
        QCOMPARE(m.correctChars(), 1);
        QCOMPARE(m.totalChars(), 1);
        // The picture drill's count line stays empty even after a judged answer.
        QCOMPARE(m.status(2), QString());
        ticks(m, 3);
        m.end();
        QCOMPARE(m_owner.finishes.size(), size_t(1));
        QCOMPARE(m_env.switches, QStringList{QStringLiteral("keyboard-us")});
    }

    // Every shorter prefix of a code is released without a judgement. Only the full code counts,
    // so after slot n the total is n + 1.
    void aPictureIsJudgedWhenItsWholeCodeIsTyped() {
        DrillModel& m = pictureDrill();
        m.start();
        // Codes of one and of four digits: nothing until the last digit.
        for (int slot = 0; slot < 6; ++slot) {
            const QString code = m.slots()[size_t(slot)].code;
            for (int n = 1; n < code.size(); ++n)
                typeAndRelease(m, slot, code.left(n));
            QCOMPARE(m.totalChars(), slot);
            typeAndRelease(m, slot, code);
            QCOMPARE(m.totalChars(), slot + 1);
            QCOMPARE(m.correctChars(), slot + 1);
            QCOMPARE(m.currentSlot(), slot + 1);
            QVERIFY(!m.slots()[size_t(slot)].enabled && m.slots()[size_t(slot) + 1].enabled);
            QCOMPARE(m.takeFocusRequest(), std::optional<int>(slot + 1));
        }
        QCOMPARE(m.accuracyText(), QStringLiteral("100%"));
    }

    // Each row lists the releases made on slot 0, and whether the slot ends counted right.
    void threeTriesAtATarget_data() {
        QTest::addColumn<QStringList>("tries"); // "wrong", "right" or "space"
        QTest::addColumn<bool>("right");
        QTest::newRow("right after two wrong tries")
            << QStringList{QStringLiteral("wrong"), QStringLiteral("wrong"),
                           QStringLiteral("right")}
            << true;
        QTest::newRow("three wrong tries")
            << QStringList{QStringLiteral("wrong"), QStringLiteral("wrong"),
                           QStringLiteral("wrong")}
            << false;
        QTest::newRow("space on an empty box") << QStringList{QStringLiteral("space")} << false;
        QTest::newRow("space after a wrong try")
            << QStringList{QStringLiteral("wrong"), QStringLiteral("space")} << false;
    }
    // Each wrong try empties the box and keeps the same target. The third try, or a space, decides
    // the slot, and only the decision adds to the totals.
    void threeTriesAtATarget() {
        QFETCH(QStringList, tries);
        QFETCH(bool, right);
        DrillModel& m = pictureDrill(QStringLiteral("Frmbixing"), QStringLiteral("彩色汉字"));
        m.start();
        const QString code = m.slots()[0].code;
        // The wrong code has the right length so it is judged, and it differs in its first digit:
        // all 9s, or all 8s when the code starts with 9.
        const QString wrong =
            QString(code.size(), code[0] == QLatin1Char('9') ? QLatin1Char('8') : QLatin1Char('9'));
        for (int i = 0; i < tries.size(); ++i) {
            QCOMPARE(m.totalChars(), 0);
            if (tries[i] == QStringLiteral("space")) {
                // A space is released on an empty box the first time (i = 0) and on one wrong
                // digit after a wrong try (i = 1).
                m.keyReleased(0, wrong.left(i % 2), true);
            } else {
                typeAndRelease(m, 0, tries[i] == QStringLiteral("right") ? code : wrong);
                if (i + 1 < tries.size()) {
                    // Another try: the box emptied, the same target.
                    QCOMPARE(m.slots()[0].input, QString());
                    QCOMPARE(m.wrongTries(), i + 1);
                    QVERIFY(m.slots()[0].enabled);
                }
            }
        }
        QCOMPARE(m.totalChars(), 1);
        QCOMPARE(m.correctChars(), right ? 1 : 0);
        QCOMPARE(m.wrongTries(), 0);
        QCOMPARE(m.slots()[0].wrong, !right);
        // A failed picture shows the right code in its box, marked wrong.
        if (!right)
            QCOMPARE(m.slots()[0].input, code); // the right code, in red
        QVERIFY(m.slots()[1].enabled);
        QCOMPARE(m.accuracyText(), right ? QStringLiteral("100%") : QStringLiteral("0%"));
    }

    // After end the Frmbixing form hides its boxes and the 800 form leaves them shown.
    void afterThePictureDrillEnds_data() {
        QTest::addColumn<QString>("form");
        QTest::addColumn<bool>("slotsShown");
        QTest::newRow("Frmbixing") << QStringLiteral("Frmbixing") << false;
        QTest::newRow("Frmbixing800") << QStringLiteral("Frmbixing800") << true;
    }
    void afterThePictureDrillEnds() {
        QFETCH(QString, form);
        QFETCH(bool, slotsShown);
        DrillModel& m = pictureDrill(form);
        for (const auto& s : m.slots())
            QVERIFY(!s.visible);
        m.start();
        typeAndRelease(m, 0, m.slots()[0].code);
        // A space on slot 1's empty box counts it wrong, so finishing the page totals all 45 slots
        // and draws a new page.
        m.keyReleased(1, QString(), true);
        // The last slot done: a new page, the focus back in the first box.
        for (int slot = 2; slot < int(m.slots().size()); ++slot)
            typeAndRelease(m, slot, m.slots()[size_t(slot)].code);
        QCOMPARE(m.totalChars(), int(m.slots().size()));
        QCOMPARE(m.currentSlot(), 0);
        QVERIFY(m.slots()[0].enabled && !m.slots()[0].wrong);
        QCOMPARE(m.slots()[1].input, QString());
        typeAndRelease(m, 0, m.slots()[0].code);
        m.takeFocusRequest();
        ticks(m, 1);
        m.end();
        QCOMPARE(m.status(1), QStringLiteral("欢迎你开始笔形训练"));
        for (size_t i = 0; i < m.slots().size(); ++i) {
            const auto& s = m.slots()[i];
            QCOMPARE(s.visible, slotsShown);
            QVERIFY(!s.wrong && s.input.isEmpty());
            QVERIFY(!s.picture.isEmpty()); // the last page stays under the panel
            // The page left on show keeps the current box ready.
            QCOMPARE(s.enabled, slotsShown && i == 1);
        }
        QCOMPARE(m.takeFocusRequest(), slotsShown ? std::optional<int>(1) : std::nullopt);
    }

    // showHistory goes to the owner. lastSlotLeft empties a half-typed last box without judging
    // it, so the total stays at 15 × 2 = 30.
    void historyAndTheLastSlotLeavingTheFocus() {
        DrillModel& m = twoCharacterDrill();
        m.showHistory();
        QCOMPARE(m_owner.histories, 1);
        m.start();
        for (int i = 0; i < 15; ++i)
            typeRight(m, i);
        m.judge(15, m.slots()[15].target.left(1));
        m.lastSlotLeft();
        QVERIFY(m.slots()[15].input.isEmpty());
        QCOMPARE(m.totalChars(), 30);
    }

private:
    // Builds a second two-character model on the table already in the opened book, without adding
    // the table or checking the load result.
    DrillModel& twoCharacterDrillAgain() {
        auto config =
            DrillScreens::config(QStringLiteral("Frmcizu2"), QStringLiteral("二字词组训练"));
        if (!config)
            qFatal("no two-character phrase drill");
        m_model = std::make_unique<DrillModel>(*config, *m_state, m_owner);
        m_model->load();
        return *m_model;
    }
};

// Runs the tests without a GUI application, which the model needs none of.
QTEST_GUILESS_MAIN(TestDrillModel)
#include "TestDrillModel.moc"
