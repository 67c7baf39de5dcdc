// The article test window: its controls, typing through the input method's
// commits, a whole test with its stored result, the library's import and
// delete through the dialogs, leaving, and resizing during a test.
#include "TestSupport.h"
#include "logic/results/ResultStore.h"
#include "windows/drills/ArticleTestWindow.h"
#include "windows/drills/ArticleTestWindowNames.h"
#include "windows/drills/GridCell.h"

#include "platform/GbkText.h"
#include "platform/KeyboardFilters.h"
#include "platform/Recordset.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QTest>
#include <QTimer>

using namespace TesselTest;
using namespace Qt::StringLiterals;

namespace {

// What fcitx5 sends when the input method commits text into the box.
void commit(QWidget* box, const QString& text) {
    QInputMethodEvent event;
    event.setCommitString(text);
    QApplication::sendEvent(box, &event);
}

// A code being composed: shown in the box, not yet committed.
void compose(QWidget* box, const QString& code) {
    QInputMethodEvent event(code, {});
    QApplication::sendEvent(box, &event);
}

// Looks up a timer of the window by object name, requires it to exist and be running, then invokes
// its timeout signal directly, so a test advances the clock by one tick at once instead of waiting
// the real interval. On failure QVERIFY records it and returns from this helper only, so the
// calling test carries on.
void fire(QWidget* window, const char* timer) {
    auto* t = window->findChild<QTimer*>(QString::fromLatin1(timer));
    QVERIFY(t && t->isActive());
    QMetaObject::invokeMethod(t, "timeout");
}

// Grid cells are named Label1_ plus an index, so cell(21) gives "Label1_21". In these tests index
// 0 is a hidden cell that exists before any test, and the article's characters start at index 1.
QString cell(int i) {
    return QStringLiteral("Label1_%1").arg(i);
}

// Reads the colour a grid cell paints its character in. The tests compare it with black for not
// yet judged, kBlue for right and kRed for wrong.
QColor textColour(QWidget* label) {
    return qobject_cast<GridCell*>(label)->textColour();
}

// The right and wrong colours, matching the help text the window shows in Label4.
const QColor kBlue(0, 0, 255);
const QColor kRed(255, 0, 0);

} // namespace

// Each test slot runs against a fresh environment built by init and torn down by cleanup, so no
// test sees another's articles, results or input method switches.
class TestArticleWindow : public QObject {
    Q_OBJECT

private:
    ContextEnvironment m_env;
    // The first article's fixed opening decides the judgements in typingThroughTheInputMethod:
    // cell 1 holds 我, cell 2 们, cell 3 的, cell 4 学, cell 5 校, cell 6 在. So "我们" is right twice,
    // while "地" at cell 3 and "的" at cell 6 are wrong.
    const QString m_first = QStringLiteral("我们的学校在城市的东边，") + chineseText(40);

    // smallSet picks the Frmtest800 layout (15 columns, 30 minutes by default) instead of
    // Frmtest1000 (20 columns, 60 minutes). The returned pointer owns the window, so it is
    // destroyed at the end of each test.
    std::unique_ptr<ArticleTestWindow> open(bool smallSet) {
        return std::make_unique<ArticleTestWindow>(*m_env.context, smallSet);
    }
    // Finds a child by its Latin-1 object name through the support library's child helper, cast to
    // T, which is QWidget unless given.
    template <typename T = QWidget>
    static T* c(ArticleTestWindow* w, const char* name) {
        return child<T>(w, QString::fromLatin1(name));
    }
    // A real left click through QTest, so the button's own click handling runs as it would for a
    // user.
    static void click(ArticleTestWindow* w, const char* button) {
        QTest::mouseClick(c<QPushButton>(w, button), Qt::LeftButton);
    }
    // Reads the stored results under the exercise name that init sets. An empty optional becomes
    // an empty list, so tests can compare sizes before anything has been stored.
    std::vector<ResultRow> results() {
        return ResultStore::history(m_env.context->appFolder, QStringLiteral("Tessel文章测试"))
            .value_or(std::vector<ResultRow>{});
    }
    // Collects the number column of every TestArticle row in rowid order, which is insertion
    // order, so a test can see how import and delete renumber articles.
    QList<int> numbers() {
        QList<int> list;
        auto rs = m_env.context->codeBookDb.query(
            QStringLiteral("SELECT number FROM TestArticle ORDER BY rowid"));
        for (rs->moveFirst(); !rs->isEof(); rs->moveNext())
            list << rs->value(0).toInt();
        return list;
    }

private Q_SLOTS:
    // Runs before each test. The three articles go into the code book before it is opened: a short
    // one, a 500-character one for the scrolling grid, and a 30-character one. The result database
    // and the exercise name must also be in place, because results() and the window's title depend
    // on them.
    void init() {
        m_env.setUp();
        addArticles(m_env.codeBookPath(), {{QStringLiteral("校园"), m_first},
                                           {QStringLiteral("长文"), chineseText(500)},
                                           {QStringLiteral("短文"), chineseText(30)}});
        m_env.openCodeBook(*m_env.context);
        makeResultDb(ResultStore::fileName(m_env.context->appFolder));
        m_env.context->exerciseName = QStringLiteral("Tessel文章测试");
    }
    void cleanup() { m_env.tearDown(); }

    // Runs everyControlByName once per layout; each row's name is the window object name expected
    // for it.
    void everyControlByName_data() {
        QTest::addColumn<bool>("smallSet");
        QTest::newRow("Frmtest1000") << false;
        QTest::newRow("Frmtest800") << true;
    }
    void everyControlByName() {
        QFETCH(bool, smallSet);
        auto w = open(smallSet);
        QCOMPARE(w->objectName(),
                 smallSet ? QStringLiteral("Frmtest800") : QStringLiteral("Frmtest1000"));
        QCOMPARE(w->windowTitle(), QStringLiteral("Tessel文章测试"));
        // The name, caption and idle enabled state of each button. Pause and end are disabled
        // until a test starts.
        const struct {
            const char* name;
            const char* caption;
            bool enabled;
        } buttons[] = {{"CmdStart", "开  始", true},    {"CmdPause", "暂  停", false},
                       {"CmdCheck", "结  束", false},   {"CmdImport", "导入文章", true},
                       {"cmdDelete", "删除文章", true}, {"Cmdview", "成  绩", true},
                       {"CmdExit", "退  出", true}};
        for (const auto& b : buttons) {
            auto* button = c<QPushButton>(w.get(), b.name);
            // The captions are UTF-8 literals in this source, hence fromUtf8 rather than
            // fromLatin1.
            QCOMPARE(button->text(), QString::fromUtf8(b.caption));
            QCOMPARE(button->isEnabled(), b.enabled);
        }
        auto* list = c<QListWidget>(w.get(), "List1");
        QCOMPARE(list->count(), 3);
        QCOMPARE(list->item(2)->text(), QStringLiteral("短文"));
        // The first article is selected when the window opens.
        QCOMPARE(list->currentRow(), 0);
        auto* time = c<QLineEdit>(w.get(), "TxtTime");
        // The default minutes depend on the layout. Two characters and the (1-60) tooltip bound
        // what the user can enter.
        QCOMPARE(time->text(), smallSet ? QStringLiteral("30") : QStringLiteral("60"));
        QCOMPARE(time->maxLength(), 2);
        QCOMPARE(time->toolTip(), QStringLiteral("(1-60)"));
        QCOMPARE(c<QLabel>(w.get(), "Label2")->text(),
                 QStringLiteral("请输入本次测试的时间(单位：分钟)"));
        QCOMPARE(c<QLabel>(w.get(), "Label9")->text(), QStringLiteral("欢迎进入文章测试部分！"));
        QCOMPARE(c<QLabel>(w.get(), "Label4")->text(),
                 QStringLiteral("\r\n    请在列表框中选择文章，然后点“开始”按钮，将开始文章测试，"
                                "系统将自动打开Tessel输入法。\r\n    在输入文章时，可以用方向键"
                                "控制指示光标，未输入的文字为黑色，输入正确的文字显示为蓝色，"
                                "输入错误的文字显示为红色。当时间用完或点“结束”按钮将显示测试"
                                "成绩。\r\n    点“导入文章”按钮，可以将用户指定的文本文件导入"
                                "测试库中。选择文章后点“删除文章”可以删除测试库中的文章。"));
        // These show while idle; the panels, the marker, the template cell and both scroll bars
        // appear only once a test runs.
        for (const char* name : {"Picture1", "Image2", "UpDown1"})
            QVERIFY2(c(w.get(), name)->isVisibleTo(w.get()), name);
        for (const char* name :
             {"Picture2", "Picture3", "Image1", "Label1_0", "VScroll1", "VScroll2"})
            QVERIFY2(!c(w.get(), name)->isVisibleTo(w.get()), name);
        QVERIFY(c<QLineEdit>(w.get(), "Text1"));
        QVERIFY(c<QScrollBar>(w.get(), "VScroll1"));
        QVERIFY(c<QStatusBar>(w.get(), "StatusBar1"));
        QCOMPARE(c<QLabel>(w.get(), "StatusBar1_2")->text(), QStringLiteral("00:00"));
        // Timer1 drives the status clock; later tests fire it once per second of test time. Timer2
        // runs at 400 ms alongside it.
        QCOMPARE(w->findChild<QTimer*>(ArticleTestWindowNames::Timer1)->interval(), 995);
        QCOMPARE(w->findChild<QTimer*>(ArticleTestWindowNames::Timer2)->interval(), 400);
        // Before a start only the template cell 0 exists.
        QVERIFY(!w->findChild<GridCell*>(cell(1)));

        // The grid of a 500-character article: 480 labels, 20 or 15 a row.
        list->setCurrentRow(1);
        click(w.get(), "CmdStart");
        QVERIFY(c(w.get(), "Picture3")->isVisibleTo(w.get()));
        QVERIFY(c(w.get(), "Picture2")->isVisibleTo(w.get()));
        QVERIFY(!time->isVisibleTo(w.get()));
        // The 500-character article yields exactly 480 cells: cell 480 exists and cell 481 does
        // not.
        QVERIFY(w->findChild<GridCell*>(cell(480)));
        QVERIFY(!w->findChild<GridCell*>(cell(481)));
        // Cell columns+1 starts the second row: it lies below cell 1 and at x 0, e.g. cell 21 in
        // the 20-column layout.
        const int columns = smallSet ? 15 : 20;
        QCOMPARE(c(w.get(), "Label1_2")->y(), c(w.get(), "Label1_1")->y());
        QVERIFY(c(w.get(), qPrintable(cell(columns + 1)))->y() > c(w.get(), "Label1_1")->y());
        QCOMPARE(c(w.get(), qPrintable(cell(columns + 1)))->x(), 0);
        // The grid of 480 cells is taller than its panel, so the visible bar shows with a positive
        // maximum.
        QVERIFY(c(w.get(), "VScroll2")->isVisibleTo(w.get()));
        QVERIFY(c<QScrollBar>(w.get(), "VScroll2")->maximum() > 0);
    }

    void typingThroughTheInputMethod() {
        auto w = open(false);
        // Shown unmaximised and made active so focus and key events reach Text1;
        // qWaitForWindowActive fails the test if activation never comes.
        w->setWindowState(Qt::WindowNoState);
        w->show();
        QApplication::setActiveWindow(w.get());
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        // Tab reaches the input method except from the box during a test.
        auto* tabStopper = w->findChild<TabKeyStopper*>(ArticleTestWindowNames::tabKeyStopper);
        QVERIFY(tabStopper);
        // While idle Tab passes through; once a test starts and Text1 holds the focus, the stopper
        // blocks it.
        QVERIFY(!tabStopper->stopsTab());
        click(w.get(), "CmdStart");
        auto* text1 = c<QLineEdit>(w.get(), "Text1");
        QTRY_VERIFY(text1->hasFocus());
        QVERIFY(tabStopper->stopsTab());
        // Starting switches the input method exactly once, to "t", as recorded by the environment.
        QCOMPARE(m_env.switches, QStringList{QStringLiteral("t")});
        QCOMPARE(c<GridCell>(w.get(), "Label1_1")->text(), QStringLiteral("我"));

        // A code being composed judges nothing; its commit judges the phrase.
        compose(text1, QStringLiteral("2352"));
        QCOMPARE(textColour(c(w.get(), "Label1_1")), QColor(Qt::black));
        commit(text1, QStringLiteral("我们"));
        QCOMPARE(textColour(c(w.get(), "Label1_1")), kBlue);
        QCOMPARE(textColour(c(w.get(), "Label1_2")), kBlue);
        // The box is emptied after each commit, so the next commit carries only new text.
        QCOMPARE(text1->text(), QString());
        // The marker under the third character.
        auto* marker = c<QLabel>(w.get(), "Image1");
        QVERIFY(marker->isVisibleTo(w.get()));
        // The marker sits at the x of the next cell to type and below it.
        QCOMPARE(marker->x(), c(w.get(), "Label1_3")->x());
        QVERIFY(marker->y() > c(w.get(), "Label1_3")->y());
        commit(text1, QStringLiteral("地"));
        QCOMPARE(textColour(c(w.get(), "Label1_3")), kRed);

        // Keys: back over the red character, which turns black again.
        QTest::keyClick(text1, Qt::Key_Backspace);
        QCOMPARE(textColour(c(w.get(), "Label1_3")), QColor(Qt::black));
        QCOMPARE(marker->x(), c(w.get(), "Label1_3")->x());
        QTest::keyClick(text1, Qt::Key_Right);
        QCOMPARE(marker->x(), c(w.get(), "Label1_4")->x());
        // Typed without the input method: judged the same.
        QTest::keyClicks(text1, QStringLiteral("x"));
        QCOMPARE(textColour(c(w.get(), "Label1_4")), kRed);
        QCOMPARE(text1->text(), QString());
        // A keypad key with NumLock off types its digit, it does not move.
        QTest::keyClick(text1, Qt::Key_Left, Qt::KeypadModifier);
        QCOMPARE(textColour(c(w.get(), "Label1_5")), kRed);
        QCOMPARE(marker->x(), c(w.get(), "Label1_6")->x());

        // The clock and the marker's pictures.
        fire(w.get(), "Timer1");
        QCOMPARE(c<QLabel>(w.get(), "StatusBar1_2")->text(), QStringLiteral("00:01"));
        // fire also checks that Timer2 is running during the test.
        fire(w.get(), "Timer2");

        // A click on a button keeps the focus in the box, where the input
        // method works: pausing delivers nothing half typed.
        compose(text1, QStringLiteral("27"));
        // Pause stops both timers and relabels the button. While paused, the commit and the Left
        // key below change nothing: cell 6 stays black and the marker stays there.
        click(w.get(), "CmdPause");
        QCOMPARE(c<QPushButton>(w.get(), "CmdPause")->text(), QStringLiteral("继  续"));
        QVERIFY(text1->hasFocus());
        QVERIFY(!w->findChild<QTimer*>(ArticleTestWindowNames::Timer1)->isActive());
        QVERIFY(!w->findChild<QTimer*>(ArticleTestWindowNames::Timer2)->isActive());
        commit(text1, QStringLiteral("的"));
        QTest::keyClick(text1, Qt::Key_Left);
        QCOMPARE(textColour(c(w.get(), "Label1_6")), QColor(Qt::black));
        QCOMPARE(marker->x(), c(w.get(), "Label1_6")->x());
        // A second click resumes. The caption returns and Timer1 runs again, so the next commit is
        // judged against cell 6.
        click(w.get(), "CmdPause");
        QCOMPARE(c<QPushButton>(w.get(), "CmdPause")->text(), QStringLiteral("暂  停"));
        QVERIFY(w->findChild<QTimer*>(ArticleTestWindowNames::Timer1)->isActive());
        commit(text1, QStringLiteral("的"));
        QCOMPARE(textColour(c(w.get(), "Label1_6")), kRed);
        // Tab and Shift+Tab do not take the focus away during a test, and
        // judge nothing of a code being composed.
        compose(text1, QStringLiteral("27"));
        // With "27" still composing, each key is tried; the focus stays in the box and cell 7
        // stays unjudged.
        for (Qt::Key key : {Qt::Key_Tab, Qt::Key_Backtab}) {
            QTest::keyClick(text1, key);
            QVERIFY(text1->hasFocus());
            QCOMPARE(textColour(c(w.get(), "Label1_7")), QColor(Qt::black));
        }
    }

    // Small layout with a one-minute test, so 60 ticks of Timer1 end it.
    void aWholeTestStoresOneResult() {
        auto w = open(true);
        c<QLineEdit>(w.get(), "TxtTime")->setText(QStringLiteral("1"));
        // What the result window shows, and the grid behind it.
        QString summary;
        QColor background;
        bool gridShown = false;
        // Replaces running the result dialog. It records the dialog's name, exercise and title,
        // and captures Label4's text, cell 1's background and whether the grid still shows.
        // Returning 0 at once lets the test go on.
        m_env.context->setModalRunner([&](QDialog& window) {
            m_env.shown.push_back(
                {window.objectName(), m_env.context->exerciseName, window.windowTitle()});
            if (auto* label = window.findChild<QLabel*>(ArticleTestWindowNames::Label4))
                summary = label->text();
            background = c<GridCell>(w.get(), "Label1_1")->background();
            gridShown = c(w.get(), "Picture3")->isVisibleTo(w.get());
            return 0;
        });
        click(w.get(), "CmdStart");
        auto* text1 = c<QLineEdit>(w.get(), "Text1");
        // One commit of three characters: 我们 right and 地 wrong against cell 3, so 2 of 3.
        commit(text1, QStringLiteral("我们地"));
        // Sixty one-second ticks make 01:00, the TxtTime of 1 minute. The test ends on the last
        // tick with no click.
        for (int t = 0; t < 60; ++t)
            fire(w.get(), "Timer1");

        // At 01:00 the result window, without a click, and one stored row:
        // 2 right of 3 is 67% (rounded, not truncated).
        QCOMPARE(m_env.shownNames(), QStringList{QStringLiteral("FrmResult")});
        QCOMPARE(m_env.shown.front().title, QStringLiteral("Tessel文章测试成绩"));
        QCOMPARE(summary, QStringLiteral("用时1.0分 打字3个 其中正确2个"));
        // The grid is still in place behind the result window, with cell 1's background changed
        // from its idle colour.
        QCOMPARE(background, QColor(0xC0, 0xC0, 0xFF));
        QVERIFY(gridShown);
        const auto rows = results();
        QCOMPARE(rows.size(), size_t(1));
        QCOMPARE(rows[0].frmName, QStringLiteral("Tessel文章测试"));
        QCOMPARE(rows[0].userTime, QStringLiteral("1.0"));
        // 2 of 3 is 66.7%, stored as 67%.
        QCOMPARE(rows[0].correctness, QStringLiteral("67%"));
        // Three characters in 1.0 minute give a speed of 3. In the second test below, one
        // character in one second gives 60.
        QCOMPARE(rows[0].typeSpeed, QStringLiteral("3"));
        QCOMPARE(rows[0].validity, QStringLiteral("2"));
        // The stored start time holds a double space.
        QVERIFY(rows[0].startTime.contains(QStringLiteral("  ")));

        // After the end.
        QCOMPARE(m_env.switches.last(), QStringLiteral("keyboard-us"));
        QVERIFY(c(w.get(), "TxtTime")->isVisibleTo(w.get()));
        QVERIFY(!c(w.get(), "Picture3")->isVisibleTo(w.get()));
        QVERIFY(!c(w.get(), "Picture2")->isVisibleTo(w.get()));
        QVERIFY(!c(w.get(), "VScroll2")->isVisibleTo(w.get()));
        QVERIFY(!c(w.get(), "CmdCheck")->isEnabled());
        QVERIFY(!c(w.get(), "CmdPause")->isEnabled());
        QVERIFY(c(w.get(), "CmdStart")->isEnabled());
        QCOMPARE(c<QLabel>(w.get(), "StatusBar1_2")->text(), QStringLiteral("00:00"));
        QVERIFY(!w->findChild<QTimer*>(ArticleTestWindowNames::Timer1)->isActive());

        // "结  束" during a second test, then the history.
        click(w.get(), "CmdStart");
        commit(text1, QStringLiteral("我"));
        fire(w.get(), "Timer1");
        click(w.get(), "CmdCheck");
        QCOMPARE(results().size(), size_t(2));
        QCOMPARE(results().back().correctness, QStringLiteral("100%"));
        QCOMPARE(results().back().typeSpeed, QStringLiteral("60"));
        // The history also goes through the modal runner set above, so it is recorded instead of
        // shown.
        click(w.get(), "Cmdview");
        QCOMPARE(m_env.shownNames().last(), QStringLiteral("frmHistory"));
        // Idle: closing asks nothing.
        QVERIFY(w->close());
    }

    void startNeedsAnArticle() {
        auto w = open(false);
        // With no row selected, start shows only an information message. The test does not run and
        // the input method is not switched.
        c<QListWidget>(w.get(), "List1")->setCurrentRow(-1);
        // answerNext queues the reply the next dialog receives, here Ok for the message box.
        m_env.answerNext(int(QMessageBox::Ok));
        click(w.get(), "CmdStart");
        QCOMPARE(m_env.messages().size(), size_t(1));
        QCOMPARE(m_env.messages()[0].text, QStringLiteral("请先选择测试的文章"));
        QCOMPARE(m_env.messages()[0].caption, QStringLiteral("Tessel文章测试"));
        QCOMPARE(m_env.messages()[0].icon, DialogService::Icon::Information);
        QVERIFY(!w->test().running());
        QVERIFY(m_env.switches.isEmpty());
    }

    void anUnreadableLibraryClosesTheWindow() {
        // Dropping the table makes loading fail inside the constructor. The reply is queued before
        // open because the constructor shows the message itself.
        QVERIFY(m_env.context->codeBookDb.execute(QStringLiteral("DROP TABLE TestArticle")));
        m_env.answerNext(int(QMessageBox::Ok));
        auto w = open(false);
        QVERIFY(w->loadFailed());
        QCOMPARE(m_env.messages().size(), size_t(1));
        QCOMPARE(m_env.messages()[0].text, QStringLiteral("读取数据库错误，请重新安装本软件"));
        QCOMPARE(m_env.messages()[0].caption, TesselContext::title());
        QVERIFY(!c<QPushButton>(w.get(), "CmdStart")->isEnabled());
        // A window whose loading failed rejects at once from exec, with start disabled.
        QCOMPARE(w->exec(), int(QDialog::Rejected));
        // Shown without exec, it closes itself as soon as it shows.
        w->show();
        QTRY_VERIFY(!w->isVisible());
        QCOMPARE(w->result(), int(QDialog::Rejected));
        // Closing itself on show does not repeat the message.
        QCOMPARE(m_env.messages().size(), size_t(1));
    }

    void importAndDelete() {
        auto w = open(false);
        auto* list = c<QListWidget>(w.get(), "List1");
        const QString gbk = m_env.path(QStringLiteral("gbk.txt"));
        const QString utf8 = m_env.path(QStringLiteral("utf8.txt"));
        // The GBK file has 2 + 19 = 21 Chinese characters and is accepted. The UTF-8 file has 2 +
        // 18 = 20 and is refused, so 21 is enough here and 20 is not.
        writeFile(gbk, *GbkText::encode(QStringLiteral("春天\r\n") + chineseText(19)));
        writeFile(utf8, (QStringLiteral("秋天 ") + chineseText(18)).toUtf8());

        // 21 characters from a GBK file: asked for a title, added at the end,
        // numbered with the count + 1.
        m_env.answerNext(gbk);
        m_env.answerNext(QStringLiteral("春天的文章"));
        click(w.get(), "CmdImport");
        QCOMPARE(list->count(), 4);
        QCOMPARE(list->item(3)->text(), QStringLiteral("春天的文章"));
        // The new article gets 4, the three existing records + 1.
        QCOMPARE(numbers(), (QList<int>{1, 2, 3, 4}));
        QVERIFY(m_env.messages().empty());

        // 20 characters from a UTF-8 file: refused with the two-line message.
        m_env.answerNext(utf8);
        m_env.answerNext(int(QMessageBox::Ok));
        click(w.get(), "CmdImport");
        QCOMPARE(m_env.messages().size(), size_t(1));
        QCOMPARE(m_env.messages()[0].text,
                 QStringLiteral("该文件不满足条件，请另选一篇中文文档！\r\n可能是没有汉字，"
                                "或汉字的数目太少，不适宜练习。"));
        QCOMPARE(m_env.messages()[0].caption, QStringLiteral("Tessel文章测试"));
        // A folder: a clear message, nothing changed.
        m_env.answerNext(m_env.path());
        m_env.answerNext(int(QMessageBox::Ok));
        click(w.get(), "CmdImport");
        QCOMPARE(m_env.messages().size(), size_t(2));
        QVERIFY(m_env.messages()[1].text.contains(QStringLiteral("文件夹")));
        QCOMPARE(m_env.messages()[1].icon, DialogService::Icon::Warning);
        // Cancelled dialog, cancelled title: silently nothing.
        m_env.answerNext(QString());
        click(w.get(), "CmdImport");
        m_env.answerNext(gbk);
        m_env.answerNext(QVariant());
        click(w.get(), "CmdImport");
        QCOMPARE(m_env.messages().size(), size_t(2));
        QCOMPARE(list->count(), 4);

        // Delete the second: asked, removed, the first selected, the others
        // numbered from 0.
        list->setCurrentRow(1);
        m_env.answerNext(int(QMessageBox::Yes));
        click(w.get(), "cmdDelete");
        QCOMPARE(m_env.messages().size(), size_t(3));
        QCOMPARE(m_env.messages()[2].text, QStringLiteral("确实要删除长文？"));
        QCOMPARE(m_env.messages()[2].buttons, QMessageBox::Yes | QMessageBox::No);
        QCOMPARE(list->count(), 3);
        QCOMPARE(list->currentRow(), 0);
        QCOMPARE(list->item(1)->text(), QStringLiteral("短文"));
        // The remaining rows, numbered 1, 3 and 4, are renumbered 0, 1 and 2 in rowid order.
        QCOMPARE(numbers(), (QList<int>{0, 1, 2}));
        // No: nothing deleted. Nothing selected: the warning.
        m_env.answerNext(int(QMessageBox::No));
        click(w.get(), "cmdDelete");
        QCOMPARE(list->count(), 3);
        list->setCurrentRow(-1);
        m_env.answerNext(int(QMessageBox::Ok));
        click(w.get(), "cmdDelete");
        QCOMPARE(m_env.messages().back().text, QStringLiteral("请先在列表框中选择文件"));
        QCOMPARE(m_env.messages().back().icon, DialogService::Icon::Warning);
        // The next import: the record count + 1.
        m_env.answerNext(gbk);
        m_env.answerNext(QStringLiteral("又一篇"));
        click(w.get(), "CmdImport");
        // The count is 3, so the new number is 4, even though 3 is unused.
        QCOMPARE(numbers(), (QList<int>{0, 1, 2, 4}));
    }

    void leavingDuringATestAsks() {
        auto w = open(false);
        click(w.get(), "CmdStart");
        commit(c(w.get(), "Text1"), QStringLiteral("我们"));
        fire(w.get(), "Timer1");
        // No: the test goes on, with the input method.
        m_env.answerNext(int(QMessageBox::No));
        click(w.get(), "CmdExit");
        QCOMPARE(m_env.messages().size(), size_t(1));
        QCOMPARE(m_env.messages()[0].text, QStringLiteral("是否退出正在进行的文章测试？"));
        QCOMPARE(m_env.messages()[0].caption, QStringLiteral("文章测试"));
        QCOMPARE(m_env.messages()[0].icon, DialogService::Icon::Question);
        QVERIFY(w->test().running());
        QVERIFY(w->findChild<QTimer*>(ArticleTestWindowNames::Timer1)->isActive());
        QCOMPARE(m_env.switches, QStringList{QStringLiteral("t")});
        // Esc, Yes: closed, back to US, no result.
        m_env.answerNext(int(QMessageBox::Yes));
        // Esc on the window asks the same question as the exit button; with Yes queued the window
        // closes.
        QTest::keyClick(w.get(), Qt::Key_Escape);
        QCOMPARE(m_env.messages().size(), size_t(2));
        QVERIFY(!w->findChild<QTimer*>(ArticleTestWindowNames::Timer1)->isActive());
        QCOMPARE(m_env.switches.last(), QStringLiteral("keyboard-us"));
        // Leaving shows no result window and stores no row.
        QVERIFY(m_env.shown.empty());
        QVERIFY(results().empty());
    }

    void resizingKeepsTheTest() {
        auto w = open(false);
        w->setWindowState(Qt::WindowNoState);
        // Starts at the large layout's design size, so the scale is 1.
        const QSize design = ArticleTestWindow::designSize(false);
        w->resize(design);
        w->show();
        c<QListWidget>(w.get(), "List1")->setCurrentRow(1);
        click(w.get(), "CmdStart");
        auto* text1 = c<QLineEdit>(w.get(), "Text1");
        // Twelve Down presses from cell 1 in 20 columns reach cell 241. The wrong "x" there leaves
        // the cursor at 242, and the grid has scrolled to keep the marker visible.
        for (int i = 0; i < 12; ++i)
            QTest::keyClick(text1, Qt::Key_Down);
        commit(text1, QStringLiteral("x"));
        fire(w.get(), "Timer1");
        const int scroll = w->test().scroll();
        QVERIFY(scroll > 0);
        auto* wrong = c<GridCell>(w.get(), "Label1_241");
        QCOMPARE(textColour(wrong), kRed);
        const QRect before = wrong->geometry();
        const double points = wrong->cellFont().pointSizeF();

        // At 1.5 times the design size the layout scale is 1.5 and the cells and font grow. The
        // judgement, cursor, scroll, scroll bar and clock all stay as they were.
        w->resize(design.width() * 3 / 2, design.height() * 3 / 2);
        QCOMPARE(m_env.context->layoutScaleX, 1.5);
        QVERIFY(wrong->width() > before.width());
        QCOMPARE(wrong->cellFont().pointSizeF(), points + 10);
        QCOMPARE(textColour(wrong), kRed);
        QCOMPARE(w->test().cursorPos(), 242);
        QCOMPARE(w->test().scroll(), scroll);
        QCOMPARE(c<QScrollBar>(w.get(), "VScroll2")->value(), scroll);
        auto* marker = c(w.get(), "Image1");
        QCOMPARE(marker->x(), c(w.get(), "Label1_242")->x());
        // The marker stays at the next cell's x, half a row below the top of the row it is on.
        QCOMPARE(marker->y(), wrong->y() + w->test().rowHeight() / 2);
        QCOMPARE(c<QLabel>(w.get(), "StatusBar1_2")->text(), QStringLiteral("00:01"));
        // The grid is scrolled by whole rows.
        QCOMPARE(c(w.get(), "Picture3")->y(),
                 c(w.get(), "Picture1")->contentsRect().top() - scroll * w->test().rowHeight());

        // The end scrolls back to the top, and a resize behind the result
        // window does not scroll down to the marker again.
        int shownAt = -1;
        // Resizes back while the result window shows, and records where the grid sits at that
        // moment.
        m_env.context->setModalRunner([&](QDialog&) {
            w->resize(design);
            shownAt = c(w.get(), "Picture3")->y();
            return 0;
        });
        click(w.get(), "CmdCheck");
        // The grid is back at the panel's top and the scroll is 0, even after the resize behind
        // the result window.
        QCOMPARE(shownAt, c(w.get(), "Picture1")->contentsRect().top());
        QCOMPARE(w->test().scroll(), 0);
    }

    void theGridKeepsItsLookUnderTheMainWindowsStyleSheet() {
        // The menu opens the window as a child of the main window, whose
        // style sheet names panels "Picture1" and "Picture2" of its own.
        QWidget owner;
        // The owner's style sheet targets the same object names as the window's own panels.
        owner.setStyleSheet(
            QStringLiteral("QFrame#Picture1 { background: #ffffff; }"
                           "QFrame#Picture2 { border: 3px solid #ff00ff; background: #00ff00; }"));
        auto* w = new ArticleTestWindow(*m_env.context, false, &owner);
        // Reparented with the Dialog flag, the window stays a top-level window but still lies
        // under the owner, whose style sheet applies to it.
        w->setParent(&owner, w->windowFlags() | Qt::Dialog);
        w->setWindowState(Qt::WindowNoState);
        w->resize(ArticleTestWindow::designSize(false));
        w->show();
        click(w, "CmdStart");
        QVERIFY(QTest::qWaitForWindowExposed(w));
        // Cell 1 shares the template cell's font, which is larger than the application's.
        auto* first = c<GridCell>(w, "Label1_1");
        QCOMPARE(first->cellFont().pointSizeF(),
                 c<GridCell>(w, "Label1_0")->cellFont().pointSizeF());
        QVERIFY(first->cellFont().pointSizeF() > QApplication::font().pointSizeF());
        // The character is drawn in the grid's font, not the window's.
        const QImage drawn = first->grab().toImage();
        // Counts the rows of the grabbed cell that hold any dark pixel (lightness below 128). More
        // such rows than the application font's line height means the glyph is drawn in the larger
        // grid font.
        int inkRows = 0;
        for (int y = 0; y < drawn.height(); ++y) {
            for (int x = 0; x < drawn.width(); ++x) {
                if (drawn.pixelColor(x, y).lightness() < 128) {
                    ++inkRows;
                    break;
                }
            }
        }
        QVERIFY2(inkRows > QFontMetrics(QApplication::font()).height(),
                 qPrintable(QString::number(inkRows)));
        const QImage shot = c(w, "Picture1")->grab().toImage();
        const QPoint cellAt = first->mapTo(c(w, "Picture1"), QPoint(1, 1));
        // A point just inside cell 1 shows the cell's own background.
        QCOMPARE(shot.pixelColor(cellAt), QColor(0xC0, 0xFF, 0xFF));
        // Below the last row: the blank panel, not the main window's.
        QCOMPARE(shot.pixelColor(shot.width() - 3, shot.height() - 3), QColor(0xfd, 0xfe, 0xff));
        // Closing during a test asks, so Yes is queued. The window is then deleted while the owner
        // still lives.
        m_env.answerNext(int(QMessageBox::Yes));
        w->close();
        delete w;
    }

    void theVisibleScrollBarOnlyScrollsByItsThumb() {
        auto w = open(false);
        c<QListWidget>(w.get(), "List1")->setCurrentRow(1);
        click(w.get(), "CmdStart");
        auto* bar = c<QScrollBar>(w.get(), "VScroll2");
        auto* hidden = c<QScrollBar>(w.get(), "VScroll1");
        // A click on its arrow is put back.
        bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        QCOMPARE(bar->value(), 0);
        QCOMPARE(w->test().scroll(), 0);
        // Dragging the thumb scrolls the grid.
        bar->setSliderDown(true);
        bar->setSliderPosition(3);
        bar->setSliderDown(false);
        QCOMPARE(hidden->value(), 3);
        QCOMPARE(w->test().scroll(), 3);
        QCOMPARE(c(w.get(), "Picture3")->y(),
                 c(w.get(), "Picture1")->contentsRect().top() - 3 * w->test().rowHeight());
    }
};

// Builds main, which creates the application and runs every private slot; the moc include is
// needed for Q_OBJECT in a .cpp file.
QTEST_MAIN(TestArticleWindow)
#include "TestArticleWindow.moc"
