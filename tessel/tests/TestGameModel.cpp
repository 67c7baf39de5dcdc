/*
 * Exercises GameModel without a window or real timers. Each test builds a fresh model through load
 * over a three-row SQLite code book in a temporary folder, using a seeded random source, manual
 * step timers and a recording owner that keeps score messages and answers exit questions from a
 * queue. Tests drive time by calling fallStep, slidePrompt and moveStars directly and type through
 * answer. They then check item positions, score, widget flags, timer activity and what the owner
 * received. The last test also attaches a ProgressRecorder with a manual clock and reads back the
 * records it writes.
 */
#include "TestSupport.h"
#include "logic/drills/GameModel.h"
#include "logic/progress/ProgressRecorder.h"

#include "platform/Database.h"
#include "platform/StepTimer.h"

#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <deque>
#include <memory>

namespace {

// Records what the game asks of its window.
class RecordingGameOwner final : public GameOwner {
public:
    void activateUsLayout() override { ++usLayouts; }
    void showScore(const QString& text, const QString& caption) override {
        scores << text;
        captions << caption;
    }
    // Takes the next queued reply from answers. If a test queued none, the test fails here, so an
    // exit question nobody planned for cannot pass unnoticed. Captions from both score messages
    // and questions go into one shared list.
    bool confirmExit(const QString& question, const QString& caption) override {
        questions << question;
        captions << caption;
        if (answers.empty()) {
            QTest::qFail("unexpected exit question", __FILE__, __LINE__);
            return false;
        }
        const bool yes = answers.front();
        answers.pop_front();
        return yes;
    }

    // Counts how often the game asked for the US keyboard layout; starting a game is expected to
    // ask once.
    int usLayouts = 0;
    QStringList scores;
    QStringList questions;
    QStringList captions;
    // Replies that confirmExit consumes front first, one per question.
    std::deque<bool> answers;
};

// Items 300 twips high on a 9000 x 6000 playfield: the first one reaches the
// bottom on the 23rd step (top 5750), each later one two steps after the one
// before it.
constexpr int kItemHeight = 300;
const QSize kPlayfield(9000, 6000);

} // namespace

class TestGameModel : public QObject {
    Q_OBJECT

private:
    // m_model is declared last, so it is destroyed before the timers, owner, random source and
    // database it was given.
    std::unique_ptr<QTemporaryDir> m_dir;
    Database m_db;
    RecordingGameOwner m_owner;
    std::unique_ptr<SeededRandom> m_random;
    ManualStepTimer m_fall;
    ManualStepTimer m_slide;
    ManualStepTimer m_stars;
    std::unique_ptr<GameModel> m_model;

    // playziku with the given (code, text) rows.
    void makeCodeBook(const TesselTest::Rows& rows) {
        // The file lives in the per-test temporary folder, so each test starts from its own code
        // book.
        const QString path = m_dir->filePath(QStringLiteral("qxdb.dat"));
        TesselTest::addTable(path, QStringLiteral("playziku"), rows);
        auto db = Database::open(path);
        QVERIFY(db);
        m_db = *db;
    }

    GameModel& load(const QString& exercise = QStringLiteral("小键盘游戏"), bool smallSet = false) {
        // Assigning a new model destroys any earlier one first. Tests that load twice get a fresh
        // game that uses the same owner, random source and timers.
        m_model =
            std::make_unique<GameModel>(*GameExercise::forName(exercise), smallSet, m_owner,
                                        *m_random, GameModel::Timers{m_fall, m_slide, m_stars});
        m_model->setPlayfield(kPlayfield);
        m_model->setItemMeasure(
            [](const QString& text) { return QSize(int(text.size()) * 300 + 120, kItemHeight); });
        m_model->setPromptTrack(6000, 3000);
        // A failed load only warns, so a test on an empty code book can still go on to check that
        // start refuses.
        if (!m_model->load(m_db))
            qWarning("the code book did not load");
        return *m_model;
    }

    // Both helpers require all three timers to agree, so a mix of running and stopped timers makes
    // both return false.
    bool timersRunning() const {
        return m_fall.isActive() && m_slide.isActive() && m_stars.isActive();
    }
    bool timersStopped() const {
        return !m_fall.isActive() && !m_slide.isActive() && !m_stars.isActive();
    }

    // Plays until the game ends, answering `code` once per step until the
    // score reaches `target`.
    void play(GameModel& game, const QString& code, int target) {
        // The 1000-step cap ends the loop if the game never finishes; a full game of fifty items
        // needs 121 steps.
        for (int step = 0; step < 1000 && game.gameRunning(); ++step) {
            if (game.score() < target)
                game.answer(code);
            // An answer can judge the last item and end the game, so the fall step is only taken
            // while the game still runs.
            if (game.gameRunning())
                game.fallStep();
        }
        QVERIFY(!game.gameRunning());
    }

private Q_SLOTS:
    void init() {
        m_dir = std::make_unique<QTemporaryDir>();
        m_owner = RecordingGameOwner();
        // A fixed seed keeps the random draws the same in every run.
        m_random = std::make_unique<SeededRandom>(11);
        m_fall = ManualStepTimer();
        m_slide = ManualStepTimer();
        m_stars = ManualStepTimer();
        // All three rows share the code "12", so that one answer matches any item, whichever row
        // it was drawn from.
        makeCodeBook({{QStringLiteral("12"), QStringLiteral("甲")},
                      {QStringLiteral("12"), QStringLiteral("乙乙")},
                      {QStringLiteral("12"), QStringLiteral("丙")}});
    }

    void cleanup() {
        // The model goes first, before the database it loaded from is released.
        m_model.reset();
        m_db = Database();
    }

    void exercisesAndUnknownNames() {
        const auto keypad = GameExercise::forName(QStringLiteral("小键盘游戏"));
        QVERIFY(keypad && keypad->showsCodes);
        QCOMPARE(keypad->itemPoints, 15);
        QCOMPARE(keypad->icon, 103);
        QCOMPARE(keypad->table, QStringLiteral("playziku"));
        QVERIFY(
            keypad->instructions.startsWith(QStringLiteral("\r\n     本游戏用于帮助用户趣味地")));
        QVERIFY(keypad->instructions.endsWith(QStringLiteral("改变游戏的难度。\r\n")));
        const auto test = GameExercise::forName(QStringLiteral("游戏测试"));
        QVERIFY(test && !test->showsCodes);
        QCOMPARE(test->itemPoints, 18);
        QCOMPARE(test->icon, 125);
        QCOMPARE(test->exitQuestion, QStringLiteral("是否退出正在进行的游戏测试？"));
        QCOMPARE(test->table, QStringLiteral("playziku"));
        // Names must match whole: an exercise without a game and a prefix of a real name both give
        // no exercise.
        QVERIFY(!GameExercise::forName(QStringLiteral("二字词组训练")));
        QVERIFY(!GameExercise::forName(QStringLiteral("小键盘")));
    }

    void startDealsFiftyItems_data() {
        QTest::addColumn<QString>("exercise");
        QTest::addColumn<bool>("showsCodes");
        QTest::newRow("keypad game") << QStringLiteral("小键盘游戏") << true;
        QTest::newRow("game test") << QStringLiteral("游戏测试") << false;
    }
    void startDealsFiftyItems() {
        QFETCH(QString, exercise);
        QFETCH(bool, showsCodes);
        GameModel& game = load(exercise);
        QCOMPARE(game.recordCount(), 3);
        QVERIFY(game.instructionsVisible() && !game.playfieldVisible());
        QVERIFY(game.start());

        QCOMPARE(game.state(), GameModel::State::Running);
        QCOMPARE(int(game.items().size()), 50);
        const QStringList texts = game.itemTexts();
        for (int i = 0; i < 50; ++i) {
            const GameModel::Item& item = game.items()[size_t(i)];
            QVERIFY(item.visible);
            QCOMPARE(item.code, QStringLiteral("12"));
            if (showsCodes)
                QCOMPARE(item.text, QStringLiteral("12"));
            else
                QVERIFY(QStringList(
                            {QStringLiteral("甲"), QStringLiteral("乙乙"), QStringLiteral("丙")})
                            .contains(item.text));
            // Items are stacked 500 twips apart above the playfield, so only item 0 starts at the
            // top edge.
            QCOMPARE(item.top, -500 * i);
            QVERIFY(item.colour >= 10 && item.colour <= 15);
            QVERIFY(item.left >= 0 && item.left + item.width <= kPlayfield.width());
        }
        QVERIFY(game.items()[0].left < 5000);
        if (!showsCodes) // all three rows are drawn (repeats allowed)
            QCOMPARE(QSet<QString>(texts.begin(), texts.end()).size(), 3);
        QCOMPARE(game.scoreText(), QStringLiteral("0"));
        QCOMPARE(game.itemsGone(), 0);
        QCOMPARE(m_owner.usLayouts, 1);
        QVERIFY(timersRunning());
        QVERIFY(game.playfieldVisible() && game.answerBoxVisible() && game.answerBoxEnabled());
        QVERIFY(!game.instructionsVisible());
        QVERIFY(!game.startEnabled() && game.pauseEnabled() && game.stopEnabled());
        // takeFocusRequest reports a pending focus request and clears it; later tests rely on this
        // by calling it twice.
        QVERIFY(game.takeFocusRequest());
    }

    void anEmptyCodeBookDoesNotStart() {
        m_db = Database();
        // The old handle is dropped and a new folder is used, so makeCodeBook creates playziku in
        // a new file rather than in the one init already filled.
        m_dir = std::make_unique<QTemporaryDir>();
        makeCodeBook({});
        GameModel& game = load();
        QVERIFY(!game.start());
        QVERIFY(!game.gameRunning());
        QVERIFY(timersStopped());
    }

    void theLowerIndexOfTwoVisibleItemsGoes() {
        GameModel& game = load();
        QVERIFY(game.start());
        game.fallStep(); // item 0 at 250, item 1 at -250: both in view, item 2 not yet
        // inView counts an item that is only partly in view: item 1 at -250 reaches down to 50,
        // while item 2 at -750 ends at -450.
        QVERIFY(game.inView(game.items()[0]) && game.inView(game.items()[1]));
        QVERIFY(!game.inView(game.items()[2]));

        QVERIFY(!game.answer(QStringLiteral("1"))); // a wrong answer costs nothing
        QVERIFY(game.answer(QStringLiteral("12")));
        QVERIFY(!game.items()[0].visible);
        QVERIFY(game.items()[1].visible);
        // One answered item is worth 2 points, so a full game of fifty items tops out at 100.
        QCOMPARE(game.scoreText(), QStringLiteral("2"));
        QCOMPARE(game.itemsGone(), 1);

        // Blanks around the code do not matter; the next one in index order goes.
        QVERIFY(game.answer(QStringLiteral(" 12 ")));
        QVERIFY(!game.items()[1].visible);
        QCOMPARE(game.score(), 4);
        // An item that has not entered the playfield yet cannot be answered.
        QVERIFY(!game.answer(QStringLiteral("12")));
        QVERIFY(game.items()[2].visible);
        QCOMPARE(game.itemsGone(), 2);
    }

    void anEmptyAnswerDoesNothing() {
        GameModel& game = load();
        QVERIFY(game.start());
        game.fallStep();
        for (const QString& empty : {QString(), QStringLiteral("   ")})
            QVERIFY(!game.answer(empty));
        QCOMPARE(game.score(), 0);
        QCOMPARE(game.itemsGone(), 0);
    }

    void fiftyMissedItemsEndTheGame() {
        GameModel& game = load();
        QVERIFY(game.start());
        for (int step = 1; step <= 22; ++step)
            game.fallStep();
        QCOMPARE(game.itemsGone(), 0);
        game.fallStep(); // item 0's bottom reaches the playfield's bottom edge
        QCOMPARE(game.itemsGone(), 1);
        QVERIFY(!game.items()[0].visible);
        QCOMPARE(game.score(), 0);
        // Item 49 starts at -24500 and needs 121 steps to reach top 5750, so after step 120 it is
        // still falling.
        for (int step = 24; step < 121; ++step)
            game.fallStep();
        QCOMPARE(game.itemsGone(), 49);
        QVERIFY(game.gameRunning());
        QVERIFY(m_owner.scores.isEmpty());

        game.fallStep();
        QCOMPARE(game.itemsGone(), 50);
        QVERIFY(!game.gameRunning());
        QCOMPARE(m_owner.scores, QStringList{QStringLiteral("你的成绩为0！ 加油，加油!!")});
        QCOMPARE(m_owner.captions, QStringList{QStringLiteral("小键盘游戏")});
        QVERIFY(timersStopped());
        QVERIFY(!game.playfieldVisible() && !game.answerBoxVisible());
        QVERIFY(game.instructionsVisible());
        QVERIFY(game.startEnabled() && !game.pauseEnabled() && !game.stopEnabled());
        // A late tick changes nothing.
        game.fallStep();
        QCOMPARE(game.itemsGone(), 50);
        QCOMPARE(m_owner.scores.size(), 1);
    }

    void remarks_data() {
        QTest::addColumn<int>("score");
        QTest::addColumn<QString>("remark");
        const QString cheer = QStringLiteral("加油，加油!!");
        const QString fair = QStringLiteral("还可以,继续努力!!");
        const QString great = QStringLiteral("真棒,继续努力!!");
        const QString cool = QStringLiteral("好酷,但不要骄傲!!");
        // Each band is tested at its lowest and highest even score, since scores move in steps of
        // 2.
        QTest::newRow("0") << 0 << cheer;
        QTest::newRow("58") << 58 << cheer;
        QTest::newRow("60") << 60 << fair;
        QTest::newRow("78") << 78 << fair;
        QTest::newRow("80") << 80 << great;
        QTest::newRow("90") << 90 << great;
        QTest::newRow("92") << 92 << cool;
        QTest::newRow("100") << 100 << cool;
    }
    void remarks() {
        QFETCH(int, score);
        QFETCH(QString, remark);
        QCOMPARE(GameModel::remark(score), remark);
    }

    void playedGamesEndWithTheirRemark_data() {
        QTest::addColumn<int>("target");
        QTest::addColumn<bool>("smallSet");
        QTest::addColumn<QString>("message");
        QTest::newRow("80") << 80 << false << QStringLiteral("你的成绩为80！ 真棒,继续努力!!");
        QTest::newRow("90") << 90 << false << QStringLiteral("你的成绩为90！ 真棒,继续努力!!");
        QTest::newRow("92") << 92 << false << QStringLiteral("你的成绩为92！ 好酷,但不要骄傲!!");
        // The small-set game words the opening of its message differently from the full set.
        QTest::newRow("84 small") << 84 << true << QStringLiteral("您的成绩为84！ 真棒,继续努力!!");
        QTest::newRow("100") << 100 << false << QStringLiteral("你的成绩为100！ 好酷,但不要骄傲!!");
    }
    void playedGamesEndWithTheirRemark() {
        QFETCH(int, target);
        QFETCH(bool, smallSet);
        QFETCH(QString, message);
        // A target of 84 means 42 items are typed and the other 8 fall out, since every item is
        // either answered or missed.
        GameModel& game = load(QStringLiteral("游戏测试"), smallSet);
        QVERIFY(game.start());
        play(game, QStringLiteral("12"), target);
        QCOMPARE(game.score(), target);
        QCOMPARE(game.itemsGone(), 50);
        QCOMPARE(m_owner.scores, QStringList{message});
        QCOMPARE(m_owner.captions, QStringList{QStringLiteral("游戏测试")});
    }

    void difficultySetsBothIntervals_data() {
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("fall");
        QTest::addColumn<int>("slide");
        QTest::newRow("hard") << 200 << 200 << 100;
        QTest::newRow("easy") << 800 << 800 << 400;
        QTest::newRow("middle") << 450 << 450 << 225;
        // 150 is raised to the hardest setting of 200. In every row the slide interval is half the
        // fall interval.
        QTest::newRow("below the range") << 150 << 200 << 100;
    }
    void difficultySetsBothIntervals() {
        QFETCH(int, value);
        QFETCH(int, fall);
        QFETCH(int, slide);
        GameModel& game = load();
        // Until the bar moves, the design intervals hold.
        QCOMPARE(m_fall.interval(), 400);
        QCOMPARE(m_slide.interval(), 200);
        QCOMPARE(m_stars.interval(), 10);
        QCOMPARE(game.difficulty(), 500);

        // Changing the difficulty while idle sets the intervals without starting the timers or
        // asking for focus.
        game.setDifficulty(value); // idle
        QCOMPARE(m_fall.interval(), fall);
        QCOMPARE(m_slide.interval(), slide);
        QVERIFY(timersStopped());
        QVERIFY(!game.takeFocusRequest());

        QVERIFY(game.start());
        QVERIFY(game.takeFocusRequest());
        game.setDifficulty(GameModel::kEasiest);
        QCOMPARE(m_fall.interval(), 800);
        QVERIFY(game.takeFocusRequest()); // the focus goes back to the answer box
        game.pauseOrContinue();
        game.setDifficulty(value); // paused: new intervals, timers stay off
        QCOMPARE(m_fall.interval(), fall);
        QVERIFY(timersStopped());
        QVERIFY(!game.takeFocusRequest());
        // The star timer keeps its interval whatever the difficulty.
        QCOMPARE(m_stars.interval(), 10);
    }

    void pauseStopsTheFall() {
        GameModel& game = load();
        QVERIFY(game.start());
        game.fallStep();
        game.pauseOrContinue();
        QCOMPARE(game.state(), GameModel::State::Paused);
        QCOMPARE(game.pauseCaption(), QStringLiteral("继  续"));
        QVERIFY(timersStopped());
        // While paused, the answer box stays shown but takes no input.
        QVERIFY(game.answerBoxVisible() && !game.answerBoxEnabled());
        QVERIFY(game.stopEnabled());
        // A tick that was already on its way moves nothing; answers wait.
        game.fallStep();
        // The top is still 250, from the one step taken while running.
        QCOMPARE(game.items()[0].top, 250);
        QVERIFY(!game.answer(QStringLiteral("12")));

        game.pauseOrContinue();
        QCOMPARE(game.state(), GameModel::State::Running);
        QCOMPARE(game.pauseCaption(), QStringLiteral("暂  停"));
        QVERIFY(timersRunning());
        QVERIFY(game.answerBoxEnabled());
        QVERIFY(game.takeFocusRequest());
        game.fallStep();
        QCOMPARE(game.items()[0].top, 500);

        // End while paused resets the caption.
        game.pauseOrContinue();
        // Ending while paused still shows the score and hides every item.
        game.end();
        QCOMPARE(game.pauseCaption(), QStringLiteral("暂  停"));
        QCOMPARE(m_owner.scores, QStringList{QStringLiteral("你的成绩为0！ 加油，加油!!")});
        for (const GameModel::Item& item : game.items())
            QVERIFY(!item.visible);
    }

    void exitWhileRunning() {
        GameModel& game = load();
        QVERIFY(game.exitRequested()); // no game: no question
        QVERIFY(m_owner.questions.isEmpty());

        QVERIFY(game.start());
        (void)game.takeFocusRequest();
        // The first question is declined and the second accepted.
        m_owner.answers = {false, true};
        QVERIFY(!game.exitRequested());
        QCOMPARE(m_owner.questions, QStringList{QStringLiteral("是否退出正在进行的小键盘游戏？")});
        QCOMPARE(m_owner.captions, QStringList{QStringLiteral("小键盘游戏")});
        QVERIFY(game.gameRunning());
        QVERIFY(timersRunning());
        QVERIFY(game.takeFocusRequest());

        QVERIFY(game.exitRequested());
        QVERIFY(timersStopped());
        QVERIFY(m_owner.scores.isEmpty()); // leaving shows no score
    }

    void exitWhilePausedKeepsItPaused() {
        GameModel& game = load();
        QVERIFY(game.start());
        game.pauseOrContinue();
        (void)game.takeFocusRequest();
        m_owner.answers = {false};
        QVERIFY(!game.exitRequested());
        QCOMPARE(game.state(), GameModel::State::Paused);
        QVERIFY(timersStopped());
        // Declining while paused neither resumes the game nor asks for focus.
        QVERIFY(!game.takeFocusRequest());
    }

    void starsFallAndRestartAtTheTop() {
        GameModel& game = load();
        // The 325 stars are placed at load, before any game starts, with starting speeds from 10
        // to 29.
        QCOMPARE(int(game.stars().size()), 325);
        for (const GameModel::Star& star : game.stars()) {
            QVERIFY(star.x >= 0 && star.x < kPlayfield.width());
            QVERIFY(star.y >= 0 && star.y < kPlayfield.height());
            QVERIFY(star.speed >= 10 && star.speed < 30);
        }
        const GameModel::Star first = game.stars()[0];
        game.moveStars();
        QCOMPARE(game.stars()[0].y, first.y + first.speed);
        QCOMPARE(game.stars()[0].x, first.x);
        // 600 ticks carry every star past the bottom at least once.
        for (int i = 0; i < 600; ++i)
            game.moveStars();
        for (const GameModel::Star& star : game.stars()) {
            QVERIFY(star.y >= 0 && star.y <= kPlayfield.height());
            // Stars that wrapped to the top were given new speeds, so the allowed range widens to
            // 5 to 34, and x stays a whole number.
            QVERIFY(star.speed >= 5 && star.speed < 35);
            QCOMPARE(star.x, std::floor(star.x));
        }
    }

    void thePromptSlidesBetweenTheFrameEnds() {
        GameModel& game = load(); // frame 6000 twips, prompt 3000
        // The prompt starts 20 twips from the left and moves 100 per slide. Its travel ends where
        // a 3000-wide prompt meets the right end of the 6000-wide frame.
        QCOMPARE(game.promptLeft(), 20);
        QList<int> seen;
        for (int i = 0; i < 62; ++i) {
            game.slidePrompt();
            seen << game.promptLeft();
        }
        QCOMPARE(seen.mid(0, 3), (QList<int>{120, 220, 320}));
        QCOMPARE(seen[28], 2920);
        // Slide 29 gives 20 + 29 × 100 = 2920. The next slide is held at 3000 instead of reaching
        // 3020, and the direction reverses.
        QCOMPARE(seen[29], 3000); // the right end: back from here
        QCOMPARE(seen[30], 2900);
        QCOMPARE(seen[58], 100);
        // Going left, slide 59 gives 3000 − 29 × 100 = 100. The next slide stops at 20 instead of
        // 0 and turns right again.
        QCOMPARE(seen[59], 20); // the left end (+ 20 twips)
        QCOMPARE(seen[60], 120);
    }

    // "游戏测试" records every item it judges: typed (right) or fallen out
    // unanswered (wrong), with the time since the judgement before, pauses
    // left out; an answer that matches nothing belongs
    // to no item. A whole game judges each of its fifty items once. The
    // keypad game, whose items are digits typed as themselves, records
    // nothing.
    void theGameTestRecordsEveryJudgedItem() {
        const QString folder = m_dir->path() + QLatin1Char('/');
        ManualClock clock;
        ProgressRecorder recorder(folder, clock);
        GameModel& game = load(QStringLiteral("游戏测试"));
        game.setObserver(&recorder);
        clock.set(1000);
        QVERIFY(game.start());
        const QString first = game.items()[0].text;
        const QString second = game.items()[1].text;
        // Falls until the first item enters the playfield, without moving the clock.
        for (int step = 0; step < 100 && !game.inView(game.items()[0]); ++step)
            game.fallStep();
        // These 1500 ms after the start at 1000 become the first item's time.
        clock.advance(1500);
        QVERIFY(game.answer(QStringLiteral("12"))); // the lowest item in view: the first
        // A code that matches no item records nothing.
        QVERIFY(!game.answer(QStringLiteral("99")));
        game.pauseOrContinue();
        // Pausing writes the waiting record to the progress file.
        QCOMPARE(TesselTest::progressRecord(folder).size(), size_t(1)); // written at the pause
        // The 60000 ms spent paused are left out; the next record counts only the 700 ms after
        // continuing.
        clock.advance(60000);
        game.pauseOrContinue();
        clock.advance(700);
        // Item 1 falls out unanswered and is judged wrong.
        for (int step = 0; step < 100 && game.items()[1].visible; ++step)
            game.fallStep();
        m_owner.answers = {false};
        QVERIFY(!game.exitRequested());
        // These 5000 ms come after the miss and do not enter its record, which was timed when the
        // item fell.
        clock.advance(5000);
        m_owner.answers = {true};
        QVERIFY(game.exitRequested()); // leaving during the game writes what waits
        auto rows = TesselTest::progressRecord(folder);
        QStringList lines;
        for (const ItemRecord& row : rows)
            lines << TesselTest::recordLine(row);
        QCOMPARE(lines, (QStringList{first + QStringLiteral(" 12 right 1500"),
                                     second + QStringLiteral(" 12 wrong 700")}));
        QCOMPARE(rows[0].exercise, QStringLiteral("游戏测试"));

        GameModel& whole = load(QStringLiteral("游戏测试"));
        whole.setObserver(&recorder);
        QVERIFY(whole.start());
        play(whole, QStringLiteral("12"), 40);
        rows = TesselTest::progressRecord(folder);
        // Fifty more rows, one per item, and the right ones match the score at 2 points each.
        QCOMPARE(rows.size(), size_t(2 + GameModel::kItemCount));
        QCOMPARE(std::count_if(rows.begin() + 2, rows.end(), [](auto& r) { return r.right; }),
                 whole.score() / GameModel::kPoints);

        GameModel& keypad = load(QStringLiteral("小键盘游戏"));
        keypad.setObserver(&recorder);
        QVERIFY(keypad.start());
        play(keypad, QStringLiteral("12"), 10);
        // The keypad game adds no rows, so the count stays at 52.
        QCOMPARE(TesselTest::progressRecord(folder).size(), rows.size());
    }
};

QTEST_GUILESS_MAIN(TestGameModel)
#include "TestGameModel.moc"
