/*
 * Qt Test suite for the game window that serves two exercises, driven through the real widgets by
 * their object names. Windows are built by `GameWindow::create` with a timer factory that hands
 * back `ManualStepTimer` objects, so nothing moves until a test calls `fire` on a named timer.
 * `init` writes a three-row code table (two rows share the code "12") and opens the code book
 * before any window is made. `cleanup` resets the screen-width override and tears the environment
 * down. Message boxes never block: each test queues its answer with `answerNext` before the action
 * that raises the box, and then reads the recorded messages.
 */
#include "TestSupport.h"
#include "windows/app/ExerciseLauncher.h"
#include "windows/drills/GameField.h"
#include "windows/drills/GameWindow.h"

#include "platform/Screen.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <QTimer>

using namespace TesselTest;

namespace {

// Lets call sites pass plain C string literals as names by converting them from Latin-1 before the
// shared lookup.
template <typename T>
T* child(QWidget* w, const char* name) {
    return TesselTest::child<T>(w, QString::fromLatin1(name));
}

// Fires one of the window's timers by hand.
void fire(QWidget* window, const char* timer) {
    // Emits `timeout` through the meta-object whether or not the timer is active. This is how
    // paused or stopped timers can still be made to tick. The timer lives in the calling thread,
    // so the window's handlers have run before `fire` returns.
    QMetaObject::invokeMethod(child<QTimer>(window, timer), "timeout");
}

} // namespace

class TestGameWindow : public QObject {
    Q_OBJECT

private:
    // Set up anew for each test by `init` and torn down by `cleanup`. It holds the context, the
    // queued dialog answers and the recorded messages, layout switches and shown windows.
    ContextEnvironment m_env;
    // The window's timers, as the game sees them: they never fire by themselves.
    std::vector<ManualStepTimer*> m_timers;

    // The list is cleared first, so `m_timers` only ever holds the newest window's timers. In
    // `exitWhileRunning` the idle window's timers drop out of it. The pointers do not own
    // anything: each `unique_ptr` is handed to the window.
    std::unique_ptr<GameWindow> open(const QString& exercise, bool smallSet = false) {
        m_env.context->exerciseName = exercise;
        m_timers.clear();
        return GameWindow::create(*m_env.context, smallSet, [this](QTimer&) {
            auto timer = std::make_unique<ManualStepTimer>();
            m_timers.push_back(timer.get());
            return timer;
        });
    }

    // With no timers recorded, `all_of` returns true, so this check and `timersStopped` both pass
    // on an empty list.
    bool timersRunning() const {
        return std::all_of(m_timers.begin(), m_timers.end(),
                           [](const ManualStepTimer* t) { return t->isActive(); });
    }
    bool timersStopped() const {
        return std::none_of(m_timers.begin(), m_timers.end(),
                            [](const ManualStepTimer* t) { return t->isActive(); });
    }

    // Shows the window, active, so that it takes the keyboard.
    static void showActive(QWidget* w) {
        w->show();
        QApplication::setActiveWindow(w);
        // Waits until the window system reports the window active; without that, key clicks need
        // not reach the text box.
        QVERIFY(QTest::qWaitForWindowActive(w));
    }

    // Steps the fall until at least two items are in view.
    static void fallUntilTwoInView(GameWindow& w) {
        // Three fall ticks must bring items 0 and 1 into view. Tests that answer or score rely on
        // this starting state.
        for (int i = 0; i < 3; ++i)
            fire(&w, "Timer1");
        QVERIFY(w.model().inView(w.model().items()[0]));
        QVERIFY(w.model().inView(w.model().items()[1]));
    }

    void closeWithYes(QWidget* w) {
        // The answer is queued before `close` because closing during a running game asks whether
        // to quit; Yes lets the window go.
        m_env.answerNext(QMessageBox::Yes);
        w->close();
    }

private Q_SLOTS:
    void init() {
        m_env.setUp();
        // Rows 0 and 2 share the code "12", which `twoVisibleItemsSharingACode` needs. Row 1 has a
        // three-digit code.
        addTable(m_env.codeBookPath(), QStringLiteral("playziku"),
                 {{QStringLiteral("12"), QStringLiteral("甲")},
                  {QStringLiteral("345"), QStringLiteral("乙")},
                  {QStringLiteral("12"), QStringLiteral("丙")}});
        // The table is written before the code book is opened, so the window reads these three
        // rows.
        m_env.openCodeBook(*m_env.context);
    }

    void cleanup() {
        m_timers.clear();
        // `theMainMenuOpensBothExercises` sets this override; resetting it here stops it from
        // reaching later tests.
        Screen::setWidthOverride(std::nullopt);
        m_env.tearDown();
    }

    void controlsByName_data() {
        // The small-set flag is paired with the form name it must produce: false gives
        // "Frmplay1000", true gives "Frmplay800".
        QTest::addColumn<bool>("smallSet");
        QTest::addColumn<QString>("exercise");
        QTest::addColumn<QString>("form");
        QTest::newRow("large keypad")
            << false << QStringLiteral("小键盘游戏") << QStringLiteral("Frmplay1000");
        QTest::newRow("small test")
            << true << QStringLiteral("游戏测试") << QStringLiteral("Frmplay800");
    }
    void controlsByName() {
        QFETCH(bool, smallSet);
        QFETCH(QString, exercise);
        QFETCH(QString, form);
        m_env.context->exerciseName = exercise;
        // The window's own timers: named QTimers with their design intervals.
        auto w = GameWindow::create(*m_env.context, smallSet);
        QVERIFY(w);
        QCOMPARE(w->objectName(), form);
        QCOMPARE(w->windowTitle(), exercise);
        QVERIFY(!w->windowIcon().isNull());
        // Every listed control must exist under its name; `QVERIFY2` reports the missing name.
        for (const char* name : {"Image1", "Label9", "Picture3", "Label6", "Shape3", "Label2",
                                 "Text1", "Label1", "LblMark", "Label5", "Label3", "Label4",
                                 "VScroll1", "CmdStart", "cmdpause", "Cmdstop", "CmdEnd"})
            QVERIFY2(w->findChild<QWidget*>(QString::fromLatin1(name)), name);
        // Fall, slide and third timer in that order, with the intervals each must have before any
        // game. None may be running yet.
        const int intervals[] = {400, 200, 10};
        const char* timers[] = {"Timer1", "Timer2", "Timer3"};
        for (int i = 0; i < 3; ++i) {
            auto* timer = child<QTimer>(w.get(), timers[i]);
            QVERIFY(timer && !timer->isActive());
            QCOMPARE(timer->interval(), intervals[i]);
        }

        // Only the welcome label's text depends on the exercise. `Label6` takes its text from the
        // exercise's own instructions.
        const bool keypad = exercise == QStringLiteral("小键盘游戏");
        QCOMPARE(child<QLabel>(w.get(), "Label9")->text(),
                 keypad ? QStringLiteral("欢迎进入小键盘游戏！")
                        : QStringLiteral("欢迎进入游戏测试！"));
        QCOMPARE(child<QLabel>(w.get(), "Label6")->text(),
                 GameExercise::forName(exercise)->instructions);
        QCOMPARE(child<QLabel>(w.get(), "Label2")->text(),
                 QStringLiteral("请在右边的文本框内输入数字->"));
        QCOMPARE(child<QLabel>(w.get(), "Label1")->text(), QStringLiteral("成绩:"));
        QCOMPARE(child<QLabel>(w.get(), "LblMark")->text(), QStringLiteral("0"));
        QCOMPARE(child<QLabel>(w.get(), "Label5")->text(), QStringLiteral("难度"));
        QCOMPARE(child<QLabel>(w.get(), "Label3")->text(), QStringLiteral("容易"));
        QCOMPARE(child<QLabel>(w.get(), "Label4")->text(), QStringLiteral("困难"));
        auto* start = child<QPushButton>(w.get(), "CmdStart");
        QCOMPARE(start->text(), QStringLiteral("开  始"));
        // Start is the default button and the only enabled one of the three game buttons; pause
        // and stop stay disabled until a game runs.
        QVERIFY(start->isDefault() && start->isEnabled());
        QCOMPARE(child<QPushButton>(w.get(), "cmdpause")->text(), QStringLiteral("暂  停"));
        QCOMPARE(child<QPushButton>(w.get(), "Cmdstop")->text(), QStringLiteral("结  束"));
        QCOMPARE(child<QPushButton>(w.get(), "CmdEnd")->text(), QStringLiteral("退  出"));
        QVERIFY(!child<QWidget>(w.get(), "cmdpause")->isEnabled());
        QVERIFY(!child<QWidget>(w.get(), "Cmdstop")->isEnabled());
        QCOMPARE(child<QLineEdit>(w.get(), "Text1")->maxLength(), 20);

        // `isVisible` is false for every widget of an unshown window, so the hidden/visible checks
        // are only meaningful after `show`.
        w->show();
        for (const char* hidden : {"Picture3", "Text1", "Shape3", "Label2"})
            QVERIFY2(!child<QWidget>(w.get(), hidden)->isVisible(), hidden);
        QVERIFY(child<QWidget>(w.get(), "Label6")->isVisible());
        QVERIFY(child<QWidget>(w.get(), "Image1")->isVisible());
    }

    // The bar runs from 200 to 800 and starts at 500. The fall interval equals the bar value and
    // the slide interval is half of it: 200 gives 100, 800 gives 400, 450 gives 225. `Timer3`
    // stays at 10 throughout.
    void difficultyBarAtBothEnds() {
        m_env.context->exerciseName = QStringLiteral("小键盘游戏");
        auto w = GameWindow::create(*m_env.context, false);
        auto* bar = child<QScrollBar>(w.get(), "VScroll1");
        QCOMPARE(bar->value(), 500);
        QCOMPARE(bar->singleStep(), 50);
        QCOMPARE(bar->pageStep(), 100);
        auto* fall = child<QTimer>(w.get(), "Timer1");
        auto* slide = child<QTimer>(w.get(), "Timer2");

        bar->setValue(bar->minimum()); // "困难"
        QCOMPARE(bar->value(), 200);
        QCOMPARE(fall->interval(), 200);
        QCOMPARE(slide->interval(), 100);
        bar->setValue(bar->maximum()); // "容易"
        QCOMPARE(bar->value(), 800);
        QCOMPARE(fall->interval(), 800);
        QCOMPARE(slide->interval(), 400);
        QCOMPARE(child<QTimer>(w.get(), "Timer3")->interval(), 10);
        QVERIFY(!fall->isActive() && !slide->isActive()); // moving the bar starts nothing

        // "容易" is at the top: the handle stands there at 800, and the top
        // arrow and the trough below the handle step the way they point.
        w->show();
        // The style option is filled by hand from the bar's own state so the style can report
        // where it draws the handle. `upsideDown` follows `invertedAppearance`, so a handle at the
        // maximum 800 lands near the top.
        QStyleOptionSlider option;
        option.initFrom(bar);
        option.orientation = Qt::Vertical;
        option.minimum = bar->minimum();
        option.maximum = bar->maximum();
        option.sliderPosition = option.sliderValue = bar->value();
        option.singleStep = bar->singleStep();
        option.pageStep = bar->pageStep();
        option.upsideDown = bar->invertedAppearance();
        const QRect handle = bar->style()->subControlRect(QStyle::CC_ScrollBar, &option,
                                                          QStyle::SC_ScrollBarSlider, bar);
        QVERIFY2(handle.top() < bar->height() / 4, "the easy end is not at the top");
        bar->setValue(500);
        // Stepping "sub" raises the value from 500 to 550: the top arrow moves toward the easy
        // end. A page step "add" then lowers it by the page step of 100, to 450.
        bar->triggerAction(QAbstractSlider::SliderSingleStepSub); // the top arrow
        QCOMPARE(bar->value(), 550);
        bar->triggerAction(QAbstractSlider::SliderPageStepAdd); // below the handle
        QCOMPARE(bar->value(), 450);
        QCOMPARE(fall->interval(), 450);
        QCOMPARE(slide->interval(), 225);
    }

    // Starting a game runs every timer, shows and focuses the answer box, swaps the instructions
    // for the playfield and flips which buttons are enabled. It also records one keyboard layout
    // switch.
    void startAndAnswerWithRealKeys() {
        auto w = open(QStringLiteral("小键盘游戏"));
        showActive(w.get());
        auto* box = child<QLineEdit>(w.get(), "Text1");
        QTest::mouseClick(child<QWidget>(w.get(), "CmdStart"), Qt::LeftButton);
        QVERIFY(timersRunning());
        QVERIFY(box->isVisible() && box->isEnabled());
        QTRY_VERIFY(box->hasFocus());
        QVERIFY(child<QWidget>(w.get(), "Picture3")->isVisible());
        QVERIFY(!child<QWidget>(w.get(), "Label6")->isVisible());
        QVERIFY(child<QWidget>(w.get(), "Label2")->isVisible());
        QVERIFY(!child<QWidget>(w.get(), "CmdStart")->isEnabled());
        QVERIFY(child<QWidget>(w.get(), "cmdpause")->isEnabled());
        QVERIFY(child<QWidget>(w.get(), "Cmdstop")->isEnabled());
        QCOMPARE(m_env.switches, QStringList{QStringLiteral("keyboard-us")});

        GameModel& game = w->model();
        fallUntilTwoInView(*w);
        // Tools that read the window see the codes in view.
        const QString inView =
            child<QWidget>(w.get(), "Picture3")->property("itemsInView").toString();
        QVERIFY2(inView.startsWith(
                     QStringLiteral("0:%1 1:%2").arg(game.items()[0].code, game.items()[1].code)),
                 qPrintable(inView));
        // Each terminator ends an answer and never stays in the box.
        const std::pair<Qt::Key, Qt::KeyboardModifiers> terminators[] = {
            {Qt::Key_Asterisk, Qt::KeypadModifier},
            {Qt::Key_Slash, Qt::KeypadModifier},
            {Qt::Key_Space, Qt::NoModifier}};
        // Each round adds one more fall tick, types the code of the first item in view, then ends
        // it with a different terminator. The score grows by 2 and the gone count by 1 per answer:
        // after three rounds the mark is "6" and three items are gone.
        int expected = 0;
        for (const auto& [key, modifiers] : terminators) {
            fire(w.get(), "Timer1");
            const auto firstInView =
                std::find_if(game.items().begin(), game.items().end(),
                             [&](const GameModel::Item& item) { return game.inView(item); });
            QVERIFY(firstInView != game.items().end());
            QTest::keyClicks(box, firstInView->code);
            QCOMPARE(box->text(), firstInView->code);
            QTest::keyClick(box, key, modifiers);
            expected += 2;
            QCOMPARE(box->text(), QString());
            QCOMPARE(child<QLabel>(w.get(), "LblMark")->text(), QString::number(expected));
            QCOMPARE(game.itemsGone(), expected / 2);
        }

        // Keypad digits with NumLock off type digits; Enter empties the box.
        QTest::keyClick(box, Qt::Key_End, Qt::KeypadModifier);
        QTest::keyClick(box, Qt::Key_Down, Qt::KeypadModifier);
        QCOMPARE(box->text(), QStringLiteral("12"));
        QTest::keyClick(box, Qt::Key_Return);
        QCOMPARE(box->text(), QString());
        QVERIFY(w->isVisible()); // Enter reached no button
        closeWithYes(w.get());
    }

    // A space with nothing typed ends no answer and leaves no space in the box. No item is
    // removed, the score stays "0" and item 0 is still shown.
    void spaceOnAnEmptyBox() {
        auto w = open(QStringLiteral("小键盘游戏"));
        showActive(w.get());
        auto* box = child<QLineEdit>(w.get(), "Text1");
        QTest::mouseClick(child<QWidget>(w.get(), "CmdStart"), Qt::LeftButton);
        fallUntilTwoInView(*w);
        QTest::keyClick(box, Qt::Key_Space);
        QTest::keyClicks(box, QStringLiteral("  "));
        QCOMPARE(box->text(), QString());
        QCOMPARE(w->model().itemsGone(), 0);
        QCOMPARE(child<QLabel>(w.get(), "LblMark")->text(), QStringLiteral("0"));
        QVERIFY(w->model().items()[0].visible);
        closeWithYes(w.get());
    }

    void twoVisibleItemsSharingACode() {
        auto w = open(QStringLiteral("游戏测试"));
        showActive(w.get());
        QTest::mouseClick(child<QWidget>(w.get(), "CmdStart"), Qt::LeftButton);
        GameModel& game = w->model();
        // Play until two items with the same code are both in view.
        int first = -1;
        int second = -1;
        // The scan restarts from scratch after each tick, because items fall and leave view. The
        // loop stops as soon as two in-view items with code "12" are found, or after 40 ticks.
        for (int step = 0; step < 40 && second < 0; ++step) {
            fire(w.get(), "Timer1");
            first = second = -1;
            for (int i = 0; i < GameModel::kItemCount; ++i) {
                const auto& item = game.items()[size_t(i)];
                if (!game.inView(item) || item.code != QStringLiteral("12"))
                    continue;
                if (first < 0)
                    first = i;
                else if (second < 0)
                    second = i;
            }
        }
        QVERIFY(second > first && first >= 0);
        auto* box = child<QLineEdit>(w.get(), "Text1");
        QTest::keyClicks(box, QStringLiteral("12"));
        // One answer removes only the lower-indexed of the two matching items; the other stays
        // visible. A plain Asterisk, without the keypad modifier, also ends the answer here.
        QTest::keyClick(box, Qt::Key_Asterisk);
        QVERIFY(!game.items()[size_t(first)].visible);
        QVERIFY(game.items()[size_t(second)].visible);
        closeWithYes(w.get());
    }

    void pauseStopsTheFall() {
        auto w = open(QStringLiteral("小键盘游戏"));
        showActive(w.get());
        auto* pause = child<QPushButton>(w.get(), "cmdpause");
        auto* box = child<QLineEdit>(w.get(), "Text1");
        QTest::mouseClick(child<QWidget>(w.get(), "CmdStart"), Qt::LeftButton);
        fire(w.get(), "Timer1");
        // Pausing relabels the button, stops all timers and disables the box, while stop stays
        // available.
        QTest::mouseClick(pause, Qt::LeftButton);
        QCOMPARE(pause->text(), QStringLiteral("继  续"));
        QVERIFY(timersStopped());
        QVERIFY(!box->isEnabled());
        QVERIFY(child<QWidget>(w.get(), "Cmdstop")->isEnabled());
        // After one tick item 0 is at 250. The extra timeout sent while paused must leave it
        // there, so the window ignores ticks while paused.
        fire(w.get(), "Timer1"); // a tick on its way changes nothing
        QCOMPARE(w->model().items()[0].top, 250);
        // The bar still works while paused.
        child<QScrollBar>(w.get(), "VScroll1")->setValue(200);
        // `m_timers[0]` is the first timer the factory made; its interval follows the bar even
        // while paused, without starting it.
        QCOMPARE(m_timers[0]->interval(), 200);
        QVERIFY(timersStopped());

        // Resuming restores the label, restarts every timer, re-enables the box and gives it focus
        // again.
        QTest::mouseClick(pause, Qt::LeftButton);
        QCOMPARE(pause->text(), QStringLiteral("暂  停"));
        QVERIFY(timersRunning());
        QVERIFY(box->isEnabled());
        QTRY_VERIFY(box->hasFocus());
        closeWithYes(w.get());
    }

    // The large and small sets word the score message differently. Both show a score of 2, from
    // one answered item.
    void endShowsTheScore_data() {
        QTest::addColumn<bool>("smallSet");
        QTest::addColumn<QString>("message");
        QTest::newRow("large") << false << QStringLiteral("你的成绩为2！ 加油，加油!!");
        QTest::newRow("small") << true << QStringLiteral("您的成绩为2！ 加油，加油!!");
    }
    void endShowsTheScore() {
        QFETCH(bool, smallSet);
        QFETCH(QString, message);
        auto w = open(QStringLiteral("小键盘游戏"), smallSet);
        showActive(w.get());
        auto* box = child<QLineEdit>(w.get(), "Text1");
        QTest::mouseClick(child<QWidget>(w.get(), "CmdStart"), Qt::LeftButton);
        fallUntilTwoInView(*w);
        QTest::keyClicks(box, w->model().items()[0].code);
        QTest::keyClick(box, Qt::Key_Space);

        // Earlier messages are cleared and Ok is queued before Stop, so exactly one message — the
        // score — is counted.
        m_env.context->dialogs().clearMessages();
        m_env.answerNext(QMessageBox::Ok);
        QTest::mouseClick(child<QWidget>(w.get(), "Cmdstop"), Qt::LeftButton);
        const auto& messages = m_env.context->dialogs().messages();
        QCOMPARE(int(messages.size()), 1);
        QCOMPARE(messages[0].text, message);
        QCOMPARE(messages[0].caption, QStringLiteral("小键盘游戏"));
        QCOMPARE(messages[0].icon, DialogService::Icon::Information);
        QVERIFY(timersStopped());
        QVERIFY(!child<QWidget>(w.get(), "Picture3")->isVisible());
        QVERIFY(!box->isVisible());
        QVERIFY(!child<QWidget>(w.get(), "Shape3")->isVisible());
        QVERIFY(child<QWidget>(w.get(), "Label6")->isVisible());
        QVERIFY(child<QWidget>(w.get(), "CmdStart")->isEnabled());
        QVERIFY(!child<QWidget>(w.get(), "cmdpause")->isEnabled());
        QVERIFY(!child<QWidget>(w.get(), "Cmdstop")->isEnabled());
        // Ending the game hides every item, not only the playfield.
        for (const GameModel::Item& item : w->model().items())
            QVERIFY(!item.visible);
        // Leaving an ended game asks nothing.
        m_env.context->dialogs().clearMessages();
        // Messages were cleared just before, so an empty list proves that closing after the end
        // asked nothing.
        w->close();
        QVERIFY(!w->isVisible());
        QVERIFY(m_env.context->dialogs().messages().empty());
    }

    void fiftyMissedItemsThroughTheTimer() {
        auto w = open(QStringLiteral("小键盘游戏"), true);
        showActive(w.get());
        QTest::mouseClick(child<QWidget>(w.get(), "CmdStart"), Qt::LeftButton);
        // Ok is queued in advance for the score box that appears when the game ends inside the
        // loop.
        m_env.answerNext(QMessageBox::Ok);
        int steps = 0;
        // With no answers given, every item falls out. The game must stop by itself after 50 items
        // are gone, with score 0. The cap of 1000 ticks only bounds the loop if it never does.
        while (w->model().gameRunning() && steps < 1000) {
            fire(w.get(), "Timer1");
            ++steps;
        }
        QCOMPARE(w->model().itemsGone(), 50);
        const auto& messages = m_env.context->dialogs().messages();
        QCOMPARE(int(messages.size()), 1);
        QCOMPARE(messages[0].text, QStringLiteral("您的成绩为0！ 加油，加油!!"));
        QVERIFY(timersStopped());
    }

    void exitWhileRunning() {
        // No game: the window closes without a question.
        auto idle = open(QStringLiteral("游戏测试"));
        idle->show();
        QTest::mouseClick(child<QWidget>(idle.get(), "CmdEnd"), Qt::LeftButton);
        QVERIFY(!idle->isVisible());
        QVERIFY(m_env.context->dialogs().messages().empty());

        auto w = open(QStringLiteral("游戏测试"));
        showActive(w.get());
        auto* box = child<QLineEdit>(w.get(), "Text1");
        QTest::mouseClick(child<QWidget>(w.get(), "CmdStart"), Qt::LeftButton);
        // Answering No keeps the window open, keeps the game running and gives the box its focus
        // back.
        m_env.answerNext(QMessageBox::No);
        QTest::mouseClick(child<QWidget>(w.get(), "CmdEnd"), Qt::LeftButton);
        const auto& messages = m_env.context->dialogs().messages();
        QCOMPARE(int(messages.size()), 1);
        QCOMPARE(messages[0].text, QStringLiteral("是否退出正在进行的游戏测试？"));
        QCOMPARE(messages[0].caption, QStringLiteral("游戏测试"));
        QCOMPARE(messages[0].icon, DialogService::Icon::Question);
        QCOMPARE(messages[0].buttons, QMessageBox::Yes | QMessageBox::No);
        QVERIFY(w->isVisible());
        QVERIFY(timersRunning());
        QTRY_VERIFY(box->hasFocus());

        // Esc asks the same question; Yes leaves, and no score is shown.
        m_env.answerNext(QMessageBox::Yes);
        // Escape in the box raises the same question. Only two messages in total shows that
        // quitting with Yes adds no score box.
        QTest::keyClick(box, Qt::Key_Escape);
        QCOMPARE(int(messages.size()), 2);
        QCOMPARE(messages[1].text, QStringLiteral("是否退出正在进行的游戏测试？"));
        QVERIFY(!w->isVisible());
        QVERIFY(timersStopped());
    }

    // The model keeps its positions and text across a resize, while the widgets scale. At 4/3 of
    // the design size, the field width is 4/3 of the old width within one pixel. The item font
    // grows by a fixed step.
    void resizingKeepsTheGame() {
        auto w = open(QStringLiteral("小键盘游戏"));
        w->show();
        QTest::mouseClick(child<QWidget>(w.get(), "CmdStart"), Qt::LeftButton);
        fallUntilTwoInView(*w);
        const auto before = w->model().items();
        auto* field = child<QWidget>(w.get(), "Picture3");
        const QSize fieldBefore = field->size();
        const double fontBefore = w->playfield().itemFont().pointSizeF();

        w->resize(GameWindow::designSize(false) * 4 / 3);
        const auto& after = w->model().items();
        for (size_t i = 0; i < before.size(); ++i) {
            QCOMPARE(after[i].top, before[i].top);
            QCOMPARE(after[i].left, before[i].left);
            QCOMPARE(after[i].text, before[i].text);
        }
        QVERIFY(w->model().gameRunning());
        QCOMPARE(w->model().itemsGone(), 0);
        QVERIFY(qAbs(field->width() - fieldBefore.width() * 4 / 3) <= 1);
        QCOMPARE(w->playfield().itemFont().pointSizeF(), fontBefore + 6); // Int(1/3 * 20)
        // The prompt, grown with its font, still slides inside its frame, whole.
        auto* prompt = child<QLabel>(w.get(), "Label2");
        auto* frame = child<QWidget>(w.get(), "Shape3");
        const int textWidth = QFontMetrics(prompt->font()).horizontalAdvance(prompt->text());
        // Sixty slide ticks check that the larger prompt stays inside its frame and is never
        // clipped narrower than its text.
        for (int i = 0; i < 60; ++i) {
            fire(w.get(), "Timer2");
            QVERIFY(prompt->x() > 0 && prompt->geometry().right() < frame->width());
            QVERIFY(prompt->width() >= textWidth);
        }
        closeWithYes(w.get());
    }

    void aMissingTableClosesTheWindow() {
        // The context's connection is cleared, the table is dropped through a separate connection,
        // and that connection is then given to the context. The window therefore finds the code
        // book without the table.
        m_env.context->codeBookDb = Database();
        auto empty = Database::open(m_env.codeBookPath());
        QVERIFY(empty);
        QVERIFY(empty->execute(QStringLiteral("DROP TABLE playziku")));
        m_env.context->codeBookDb = *empty;
        // Ok is queued first because the read error is raised while the window is being created.
        m_env.answerNext(QMessageBox::Ok);
        auto w = open(QStringLiteral("小键盘游戏"));
        QVERIFY(w->loadFailed());
        // A window whose load failed is rejected straight away when run modally.
        QCOMPARE(w->exec(), int(QDialog::Rejected));
        const auto& messages = m_env.context->dialogs().messages();
        QCOMPARE(int(messages.size()), 1);
        QCOMPARE(messages[0].text, QStringLiteral("读取数据库错误，请重新安装本软件"));
    }

    void f1OpensTheHelpBook() {
        auto w = open(QStringLiteral("游戏测试"));
        showActive(w.get());
        QTest::mouseClick(child<QWidget>(w.get(), "CmdStart"), Qt::LeftButton);
        // The test's data folder has no help book: the program's message says so.
        m_env.answerNext(QMessageBox::Ok);
        // F1 pressed in the answer box looks for the help book; here it reports that the book is
        // missing, through the environment's own message list.
        QTest::keyClick(child<QLineEdit>(w.get(), "Text1"), Qt::Key_F1);
        const auto& messages = m_env.messages();
        QCOMPARE(int(messages.size()), 1);
        QCOMPARE(messages[0].text, QStringLiteral("帮助文件不存在或已损坏！"));
        closeWithYes(w.get());
    }

    void otherExercisesAreNotServed() {
        m_env.context->exerciseName = QStringLiteral("二字词组训练");
        // `create` returns null for an exercise that is not one of the two games.
        QVERIFY(!GameWindow::create(*m_env.context, false));
    }

    void theMainMenuOpensBothExercises_data() {
        QTest::addColumn<QString>("exercise");
        QTest::addColumn<int>("screenWidth");
        QTest::addColumn<QString>("form");
        QTest::newRow("keypad game, large")
            << QStringLiteral("小键盘游戏") << 1024 << QStringLiteral("Frmplay1000");
        QTest::newRow("keypad game, small")
            << QStringLiteral("小键盘游戏") << 800 << QStringLiteral("Frmplay800");
        QTest::newRow("game test, large")
            << QStringLiteral("游戏测试") << 1280 << QStringLiteral("Frmplay1000");
        QTest::newRow("game test, small")
            << QStringLiteral("游戏测试") << 640 << QStringLiteral("Frmplay800");
    }
    void theMainMenuOpensBothExercises() {
        QFETCH(QString, exercise);
        QFETCH(int, screenWidth);
        QFETCH(QString, form);
        // The launcher chooses the form by screen width: 1024 and 1280 give "Frmplay1000", 800 and
        // 640 give "Frmplay800". Exactly one window must be shown, carrying the exercise name as
        // its title.
        registerGameWindows(m_env.context->windows());
        Screen::setWidthOverride(screenWidth);
        ExerciseLauncher launcher(*m_env.context);
        QVERIFY(launcher.launch(*ExerciseCatalogue::find(exercise), nullptr));
        QCOMPARE(int(m_env.shown.size()), 1);
        QCOMPARE(m_env.shown[0].name, form);
        QCOMPARE(m_env.shown[0].exerciseName, exercise);
        QCOMPARE(m_env.shown[0].title, exercise);
    }
};

// `QTEST_MAIN` creates the application object and runs each private slot as a test. The `.moc`
// include is needed because the `Q_OBJECT` class is declared in this `.cpp`.
QTEST_MAIN(TestGameWindow)
#include "TestGameWindow.moc"
