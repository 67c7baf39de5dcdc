/*
 * Runs the falling-items typing game. forName turns a catalogue exercise into its settings, load
 * opens and counts the code-book table and scatters the stars, and start deals fifty items and
 * starts the three timers, whose ticks call fallStep, slidePrompt and moveStars. answer, fallStep,
 * end, exitRequested and close share the item list, the score and the run state, and report judged
 * items to the observer. setPlayfield and setItemMeasure must come before load and start, because
 * the star and item positions read the playfield size and the item measure.
 */
#include "logic/drills/GameModel.h"

#include "logic/catalogue/ExerciseCatalogue.h"

#include <algorithm>
#include <cmath>

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// Both games share this wrapping: the paragraph sits between CR LF pairs and is followed by the
// common line about the Start button and the difficulty bar.
QString instructionText(const QString& firstParagraph) {
    return kCrLf + firstParagraph + kCrLf +
           QStringLiteral("     按一下“开始”按钮开始游戏，通过“难度”滚动条可以改变游戏的难度。") +
           kCrLf;
}

// Floors rather than truncates, so a negative value goes down (-0.5 gives -1, not 0).
int whole(double value) {
    return static_cast<int>(std::floor(value));
}

} // namespace

// A name passes only if its catalogue entry's small form is "Frmplay800" and it is one of the two
// game names below; the table and icon always come from the catalogue.
std::optional<GameExercise> GameExercise::forName(const QString& exerciseName) {
    const ExerciseCatalogue::Exercise* entry = ExerciseCatalogue::find(exerciseName);
    if (!entry || entry->smallForm != QStringLiteral("Frmplay800"))
        return std::nullopt;
    if (exerciseName == QStringLiteral("小键盘游戏")) {
        return GameExercise{
            exerciseName,
            entry->table,
            entry->icon,
            true,
            15,
            QStringLiteral("欢迎进入小键盘游戏！"),
            instructionText(QStringLiteral(
                "     本游戏用于帮助用户趣味地练习小键盘。在游戏中会有许多数字从上方落下。"
                "在落到底部之前，请在文字框中输入对应的数字，并按小键盘上的“/”键或“＊”键"
                "或大键盘上的空格键作为结束键。如果正确，该数字消失且成绩加两分。")),
            QStringLiteral("是否退出正在进行的小键盘游戏？"),
            QStringLiteral("小键盘游戏")};
    }
    if (exerciseName == QStringLiteral("游戏测试")) {
        return GameExercise{
            exerciseName,
            entry->table,
            entry->icon,
            false,
            18,
            QStringLiteral("欢迎进入游戏测试！"),
            instructionText(QStringLiteral(
                "     本游戏用于帮助用户练习Tessel输入法。在游戏中会有许多汉字或词组从上方落下。"
                "在落到底部之前，在文字框中输入对应的汉字或词组的Tessel码，并按小键盘上的"
                "“/”键或“＊”键或大键盘上的空格键作为结束键。如果正确，该汉字或词组消失且"
                "成绩加两分。")),
            QStringLiteral("是否退出正在进行的游戏测试？"),
            QStringLiteral("游戏测试")};
    }
    return std::nullopt;
}

GameModel::GameModel(GameExercise exercise, bool smallSet, GameOwner& owner, RandomSource& random,
                     Timers timers)
    : m_exercise(std::move(exercise))
    , m_smallSet(smallSet)
    , m_owner(owner)
    , m_random(random)
    , m_timers(timers) {
    // These design intervals hold until setDifficulty is called; m_difficulty still reads 500
    // while the fall timer ticks every 400 ms.
    m_timers.fall.setInterval(kInitialFallInterval);
    m_timers.slide.setInterval(kInitialSlideInterval);
    m_timers.stars.setInterval(kStarInterval);
    // The fifty slots are made once; each start overwrites every field of every slot.
    m_items.resize(kItemCount);
}

GameModel::~GameModel() = default;

void GameModel::setPromptTrack(int frameWidth, int promptWidth) {
    // The track end never drops below the margin: a frame of 3000 with a prompt of 1000 gives an
    // end of 2000, and a frame of 800 with the same prompt gives 20. The clamp keeps the current
    // position inside the new track.
    m_promptEnd = std::max(kPromptMargin, frameWidth - promptWidth);
    m_promptLeft = std::clamp(m_promptLeft, kPromptMargin, m_promptEnd);
}

bool GameModel::load(const Database& codeBook, QString* error) {
    // On failure m_table stays empty, so start returns false until a later load succeeds.
    m_table = CodeBookTable::open(codeBook, m_exercise.table, error);
    if (!m_table)
        return false;
    m_recordCount = m_table->count();
    placeStars();
    return true;
}

void GameModel::placeStars() {
    // Each star's x is in [0, width) and its y in [0, height), using the playfield size at load
    // time, and it falls 10 to 30 twips per tick.
    m_stars.resize(kStarCount);
    const int width = m_playfield.width();
    const int height = m_playfield.height();
    for (Star& star : m_stars) {
        star.x = float(whole(m_random.next() * width));
        star.y = float(whole(m_random.next() * height));
        star.speed = float(10 + m_random.next() * 20);
    }
}

QSize GameModel::measure(const QString& text) const {
    // Without a measure callback: at itemPoints 15 an em is 300 twips, so "123" measures 900 by
    // 375.
    if (m_measure)
        return m_measure(text);
    // Without a window: 20 twips a point, one em a character.
    const int em = m_exercise.itemPoints * 20;
    return QSize(int(text.size()) * em, em * 5 / 4);
}

bool GameModel::start() {
    // Fails before any state changes, so a failed start leaves the screen idle.
    if (!m_table || m_recordCount <= 0)
        return false;
    m_state = State::Running;
    m_playfieldVisible = true;
    m_answerBoxVisible = true;

    // Fifty items with repeats, each entering 500 twips above the one before.
    for (Item& item : m_items) {
        const int position = CodeBookDraw::gamePosition(m_recordCount, m_random);
        // A row that cannot be read gives an item with an empty code, which no trimmed, non-empty
        // answer can match; it leaves only by falling.
        const CodeEntry entry = m_table->entryAt(position).value_or(CodeEntry{});
        item.text = m_exercise.showsCodes ? entry.code : entry.text;
        item.code = entry.code;
        const QSize size = measure(item.text);
        item.width = size.width();
        item.height = size.height();
    }
    const int width = m_playfield.width();
    for (int i = 0; i < kItemCount; ++i) {
        Item& item = m_items[size_t(i)];
        // When an item is wider than the playfield, room is 0 and the item sits at the left edge.
        const int room = std::max(0, width - item.width);
        if (i == 0) {
            item.top = 0;
            // The first item may start anywhere in the left 5000 twips, but
            // always wholly inside a narrower playfield.
            item.left = std::min(whole(kFirstItemRange * m_random.next()), room);
        } else {
            // Item i starts at top -500·i; item 49 starts at -24500 and needs 98 fall ticks of 250
            // to reach the top edge.
            item.top = m_items[size_t(i) - 1].top - kItemSpacing;
            item.left = whole(room * m_random.next());
        }
        // Gives a colour number from 10 to 15.
        item.colour = 10 + whole(m_random.next() * 6);
        item.visible = true;
    }
    ++m_dealCount;

    m_score = 0;
    m_owner.activateUsLayout();
    m_itemsGone = 0;
    setTimers(true);
    m_instructionsVisible = false;
    m_focusRequest = true;
    // The batch counter restarts with each game.
    m_judged = 0;
    if (DrillObserver* observer = recorder())
        observer->runStarted(m_exercise.name);
    return true;
}

DrillObserver* GameModel::recorder() const {
    // Only "游戏测试" is recorded; the keypad game, which shows codes, gets no observer.
    return m_exercise.showsCodes ? nullptr : m_observer;
}

void GameModel::recordJudged(const Item& item, bool right) {
    if (DrillObserver* observer = recorder())
        observer->judged(item.text, item.code, right, ++m_judged % kRecordBatch == 0);
}

void GameModel::fallStep() {
    if (m_state != State::Running)
        return;
    const int bottom = m_playfield.height();
    // Hidden items keep moving too, but each item is counted gone only once, because its
    // visibility is cleared when it reaches the bottom.
    for (Item& item : m_items) {
        item.top += kFallStep;
        if (item.visible && item.top + item.height >= bottom) {
            item.visible = false;
            ++m_itemsGone;
            recordJudged(item, false);
        }
    }
    finishIfAllGone();
}

void GameModel::slidePrompt() {
    m_promptLeft += m_promptDirection * kPromptStep;
    if (m_promptLeft >= m_promptEnd) {
        m_promptLeft = m_promptEnd;
        m_promptDirection = -1;
    } else if (m_promptLeft <= kPromptMargin) {
        m_promptLeft = kPromptMargin;
        m_promptDirection = 1;
    }
}

void GameModel::moveStars() {
    const float height = float(m_playfield.height());
    const int width = m_playfield.width();
    for (Star& star : m_stars) {
        star.y += star.speed;
        // A star that passes the bottom goes back to the top at a new x, with a new speed from 5
        // to 35.
        if (star.y > height) {
            star.y = 0;
            star.speed = float(5 + m_random.next() * 30);
            star.x = float(whole(m_random.next() * width));
        }
    }
}

bool GameModel::inView(const Item& item) const {
    // Items still above the top edge are not in view, so they cannot be answered before they
    // enter.
    return item.visible && item.top + item.height > 0 && item.top < m_playfield.height();
}

bool GameModel::answer(const QString& boxText) {
    if (m_state != State::Running)
        return false;
    // Surrounding blanks are dropped; the code must then match exactly.
    const QString typed = boxText.trimmed();
    if (typed.isEmpty())
        return false;
    // The lowest matching item on the playfield: items enter in index order,
    // so the first in index order is the one that has fallen furthest.
    for (Item& item : m_items) {
        if (inView(item) && item.code == typed) {
            item.visible = false;
            ++m_itemsGone;
            m_score += kPoints;
            recordJudged(item, true);
            finishIfAllGone();
            return true;
        }
    }
    return false;
}

void GameModel::finishIfAllGone() {
    if (m_itemsGone >= kItemCount)
        end();
}

void GameModel::setDifficulty(int value) {
    // The slide timer runs at half the fall interval, rounded half away from zero: 500 gives 250,
    // and 225 gives 113.
    m_difficulty = std::clamp(value, kHardest, kEasiest);
    m_timers.fall.setInterval(m_difficulty);
    m_timers.slide.setInterval(int(std::lround(m_difficulty / 2.0)));
    if (m_answerBoxVisible && answerBoxEnabled())
        m_focusRequest = true;
}

QString GameModel::pauseCaption() const {
    return m_state == State::Paused ? QStringLiteral("继  续") : QStringLiteral("暂  停");
}

void GameModel::pauseOrContinue() {
    if (m_state == State::Running) {
        m_state = State::Paused;
        setTimers(false);
        if (DrillObserver* observer = recorder())
            observer->paused(true);
    } else if (m_state == State::Paused) {
        m_state = State::Running;
        setTimers(true);
        m_focusRequest = true;
        if (DrillObserver* observer = recorder())
            observer->paused(false);
    }
}

void GameModel::end() {
    // Calling end again while idle does nothing, so it never shows a second score box.
    if (m_state == State::Idle)
        return;
    setTimers(false);
    m_state = State::Idle;
    for (Item& item : m_items)
        item.visible = false;
    // Written before the score box waits for the learner.
    if (DrillObserver* observer = recorder())
        observer->runEnded();

    const int score = m_score;
    m_owner.showScore(scoreMessage(score), m_exercise.name);

    m_playfieldVisible = false;
    m_answerBoxVisible = false;
    m_instructionsVisible = true;
}

// The score is 2 per item, so it ranges from 0 to 100; a score of exactly 90 still gets the third
// remark.
QString GameModel::remark(int score) {
    if (score < 60)
        return QStringLiteral("加油，加油!!");
    if (score < 80)
        return QStringLiteral("还可以,继续努力!!");
    if (score <= 90)
        return QStringLiteral("真棒,继续努力!!");
    return QStringLiteral("好酷,但不要骄傲!!");
}

QString GameModel::scoreMessage(int score) const {
    const QString you = m_smallSet ? QStringLiteral("您") : QStringLiteral("你");
    return you + QStringLiteral("的成绩为") + QString::number(score) + QStringLiteral("！ ") +
           remark(score);
}

bool GameModel::exitRequested() {
    // With no answer box there is no game on show, so the window closes without asking.
    if (!m_answerBoxVisible)
        return true;
    // Nothing falls while the question is open.
    const bool wasRunning = m_state == State::Running;
    // Only a running game notifies the observer; a paused game has already reported its pause.
    DrillObserver* observer = wasRunning ? recorder() : nullptr;
    if (wasRunning)
        setTimers(false);
    if (observer)
        observer->paused(true);
    if (m_owner.confirmExit(m_exercise.exitQuestion, m_exercise.exitTitle)) {
        close();
        return true;
    }
    if (observer)
        observer->paused(false);
    // The timers resume only if the game is still running after the question.
    if (wasRunning && m_state == State::Running)
        setTimers(true);
    if (m_answerBoxVisible && answerBoxEnabled())
        m_focusRequest = true;
    return false;
}

void GameModel::close() {
    setTimers(false);
    // A game already finished by end reported runEnded there, so the idle check avoids reporting
    // it twice.
    if (DrillObserver* observer = recorder(); observer && m_state != State::Idle)
        observer->runEnded();
    // Once the table is released, start returns false until load is called again.
    m_table.reset();
}

QStringList GameModel::itemTexts() const {
    QStringList texts;
    for (const Item& item : m_items)
        texts << item.text;
    return texts;
}

QStringList GameModel::itemCodes() const {
    QStringList codes;
    for (const Item& item : m_items)
        codes << item.code;
    return codes;
}

bool GameModel::takeFocusRequest() {
    // Returns the pending request and clears it, so the focus is given only once per request.
    return std::exchange(m_focusRequest, false);
}

void GameModel::setTimers(bool on) {
    for (StepTimer* timer : {&m_timers.fall, &m_timers.slide, &m_timers.stars}) {
        if (on)
            timer->start();
        else
            timer->stop();
    }
}
