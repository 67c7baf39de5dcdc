/*
 * Drives MainWindow through Qt Test. Before each slot, init builds a fresh ContextEnvironment and
 * registers dialog factories under every window name, so each launch is recorded by name instead
 * of opening a real exercise. Each test then builds the window with makeWindow, clicks pictures
 * and labels or triggers actions, and reads back what the environment recorded: windows shown, the
 * context's exerciseName, sounds played, NumLock switch calls, message boxes and keyboard
 * switches. Each _data slot feeds rows to the test of the same name. cleanup destroys the window
 * before tearing down the environment, because the window holds a reference to the context.
 */
#include "TestSupport.h"
#include "windows/app/ExerciseLauncher.h"
#include "windows/app/MainWindow.h"
#include "windows/app/MenuPicture.h"
#include "windows/app/TesselAboutBox.h"
#include "windows/app/TesselContext.h"
#include "windows/app/TesselMain.h"

#include "platform/Help.h"
#include "platform/Screen.h"

#include <QAction>
#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace TesselTest;

namespace {

// Every exercise and tool window, as the drills and tools will register them.
const QStringList kWindowPairs[] = {
    {QStringLiteral("frmkeypad1800"), QStringLiteral("frmkeypad11000")},
    {QStringLiteral("Frmplay800"), QStringLiteral("Frmplay1000")},
    {QStringLiteral("Frmbixing"), QStringLiteral("Frmbixing800")},
    {QStringLiteral("frmwubushou"), QStringLiteral("frmwubushou800")},
    {QStringLiteral("Frmcijm"), QStringLiteral("Frmcijm800")},
    {QStringLiteral("Frmcizu2"), QStringLiteral("Frmcizu2800")},
    {QStringLiteral("Frmcizu3"), QStringLiteral("Frmcizu3800")},
    {QStringLiteral("Frmcizu4"), QStringLiteral("Frmcizu4800")},
    {QStringLiteral("Frmcizu5"), QStringLiteral("Frmcizu5800")},
    {QStringLiteral("Frmtest800"), QStringLiteral("Frmtest1000")},
};

// init seeds the context's exerciseName with this value. Rows and tests that still expect it after
// a launch check that the launch left the earlier name untouched instead of setting its own.
const QString kEarlier = QStringLiteral("之前的练习");

} // namespace

// Each private slot is run by QTest between init and cleanup, so every test starts from a new
// environment, a new registry and a null window.
class TestMainMenu : public QObject {
    Q_OBJECT

private:
    // Holds the context, the list of shown windows, the recorded keyboard switches and the
    // scripted dialog answers that every test inspects.
    ContextEnvironment m_env;
    // Kept in a unique_ptr so cleanup can destroy the window explicitly before m_env.tearDown,
    // since the window was built on *m_env.context.
    std::unique_ptr<MainWindow> m_window;
    // Counts calls to the NumLock switch that makeWindow injects. init resets it to zero so a
    // test's expected count, 0 or 1, covers only its own clicks.
    int m_numLockCalls = 0;

    DialogService& dialogs() { return m_env.context->dialogs(); }
    // Sounds in the order they were played since setUp, for example WAV then SOUND for an item
    // click that opens its window.
    QStringList played() const { return m_env.context->sounds().played(); }

    // smallSet chooses the layout, and the window's objectName shows the choice: frmmain for
    // false, frmmain2 for true.
    void makeWindow(bool smallSet) {
        m_window = std::make_unique<MainWindow>(*m_env.context, smallSet);
        // Replaces the launcher's NumLock switch with a counter that reports success, so tests can
        // count the calls without touching the real keyboard state.
        m_window->launcher().setNumLockSwitch([this] {
            ++m_numLockCalls;
            return true;
        });
        m_window->show();
        // Waits for the window to be exposed, because the mouse clicks and isVisible checks later
        // in each test need a mapped window.
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }

    // Clicks at (5,5) inside the widget. If the widget is null, QVERIFY records the failure and
    // returns from this helper only.
    void clickOn(QWidget* widget, Qt::MouseButton button = Qt::LeftButton) {
        QVERIFY(widget);
        QTest::mouseClick(widget, button, {}, QPoint(5, 5));
    }

    // The section value indexes names directly, so Pad, Train, Test and Exit must map to 0 to 3 in
    // that order. A missing picture yields an empty string, which fails the caller's comparison
    // instead of crashing.
    QString facePath(int section) const {
        static const char* names[] = {"ImgPad", "ImgTrain", "ImgTest_0", "ImgExit"};
        auto* face = m_window->findChild<MenuPicture*>(QString::fromLatin1(names[section]));
        return face ? face->property("facePath").toString() : QString();
    }

    // Concatenates with no separator, so appFolder is expected to end in one. For example,
    // appFolder "/t/" gives "/t/images/101.gif".
    QString images(const QString& file) const {
        return m_env.context->appFolder + QStringLiteral("images/") + file;
    }

private Q_SLOTS:
    // Runs before every test. The width override of 1024 is replaced only by
    // screenOf800PixelsUsesTheSmallSet, which sets 800 to get the small set.
    void init() {
        m_env.setUp();
        m_env.context->exerciseName = kEarlier;
        m_numLockCalls = 0;
        Screen::setWidthOverride(1024);

        // Each factory names its dialog pair[0] for the small set and pair[1] for the large one,
        // so a recorded name such as "Frmcizu2" or "Frmcizu2800" tells which set the window asked
        // for. pair is captured by value because the lambda outlives the loop iteration.
        for (const QStringList& pair : kWindowPairs) {
            m_env.context->windows().registerTwins(
                pair[0], pair[1], [pair](TesselContext&, bool smallSet) {
                    auto window = std::make_unique<QDialog>();
                    window->setObjectName(smallSet ? pair[0] : pair[1]);
                    return window;
                });
        }
        // The two tool windows are registered once, with the same object name whichever set is
        // asked for. That is why the menu rows expect "frmmaint" and "frmmaintcmd" unchanged.
        for (const QString& tool : {QStringLiteral("frmmaint"), QStringLiteral("frmmaintcmd")}) {
            m_env.context->windows().registerSingle(tool, [tool](TesselContext&, bool) {
                auto window = std::make_unique<QDialog>();
                window->setObjectName(tool);
                return window;
            });
        }
    }

    // The window goes first because it references the context that tearDown releases. Clearing the
    // width override lets later code read the real screen again.
    void cleanup() {
        m_window.reset();
        Screen::setWidthOverride(std::nullopt);
        m_env.tearDown();
    }

    // Each row tag is the objectName the window is expected to carry for that smallSet value.
    void everyControlAndMenuEntryIsThere_data() {
        QTest::addColumn<bool>("smallSet");
        QTest::newRow("frmmain") << false;
        QTest::newRow("frmmain2") << true;
    }

    void everyControlAndMenuEntryIsThere() {
        QFETCH(bool, smallSet);
        makeWindow(smallSet);
        QCOMPARE(m_window->objectName(),
                 smallSet ? QStringLiteral("frmmain2") : QStringLiteral("frmmain"));
        QCOMPARE(m_window->windowTitle(), QStringLiteral("Tessel输入法第四版教学系统"));

        // Names every control both layouts must contain. Each one is checked with findChild, and
        // the name is printed on failure.
        QStringList widgets{QStringLiteral("Picture1"),    QStringLiteral("Picture2"),
                            QStringLiteral("ImgPad"),      QStringLiteral("ImgTrain"),
                            QStringLiteral("ImgTest_0"),   QStringLiteral("ImgExit"),
                            QStringLiteral("ImgVmrk"),     QStringLiteral("StatusBar1"),
                            QStringLiteral("StatusBar1_1")};
        // The pad and test groups have two items each, indices 0 and 1, and each item is a picture
        // plus a label.
        for (int i = 0; i < 2; ++i) {
            widgets << QStringLiteral("Image1_%1").arg(i) << QStringLiteral("LblPad_%1").arg(i)
                    << QStringLiteral("IconTest_%1").arg(i) << QStringLiteral("lblTest_%1").arg(i);
        }
        // The training group has 13 items, indices 0 to 12. Each item is a picture, ImageTrain_i,
        // and a caption, LblTrain_i.
        for (int i = 0; i < 13; ++i)
            widgets << QStringLiteral("ImageTrain_%1").arg(i)
                    << QStringLiteral("LblTrain_%1").arg(i);
        for (const QString& name : widgets)
            QVERIFY2(m_window->findChild<QWidget*>(name), qPrintable(name));

        // Captions, with the two line breaks that put them under the picture.
        const std::pair<const char*, QString> captions[] = {
            {"LblPad_0", QStringLiteral("小键盘练习")},
            {"LblPad_1", QStringLiteral("小键盘游戏")},
            {"LblTrain_0", QStringLiteral("笔形训练")},
            {"LblTrain_1", QStringLiteral("小于四码汉字")},
            {"LblTrain_5", QStringLiteral("词二键简码")},
            {"LblTrain_9", QStringLiteral("多字词组")},
            {"LblTrain_12", QStringLiteral("进阶汉字")},
            {"lblTest_0", QStringLiteral("文章测试")},
            {"lblTest_1", QStringLiteral("游戏测试")},
        };
        // Every caption is compared with the two leading newlines added, so "\n\n" followed by the
        // caption must match exactly.
        for (const auto& [name, caption] : captions) {
            auto* label = child<QLabel>(m_window.get(), QString::fromLatin1(name));
            QVERIFY(label);
            QCOMPARE(label->text(), QStringLiteral("\n\n") + caption);
        }

        // Only the large set appends this suffix to the three menuDanZi captions. With smallSet
        // those entries carry the bare item name.
        const QString danZi = smallSet ? QString() : QStringLiteral("训练");
        const std::pair<const char*, QString> actions[] = {
            {"FileMenu", QStringLiteral("文件(&F)")},
            {"FileMenuCmd", QStringLiteral("码本批量管理")},
            {"FileMenufrmmaint", QStringLiteral("管理码本")},
            {"mnuExportResults", QStringLiteral("导出成绩…")},
            {"mnuWeakItems", QStringLiteral("薄弱字词")},
            {"FileMenuExit", QStringLiteral("退出(&E)")},
            {"TrainMenu", QStringLiteral("训练(&T)")},
            {"KeyboardPad", QStringLiteral("小键盘训练")},
            {"skeyboard", QStringLiteral("小键盘练习")},
            {"playkeyboard", QStringLiteral("小键盘游戏")},
            {"Splite1", QString()},
            {"QXBase", QStringLiteral("Tessel汉字训练(&B)")},
            {"VrxTestMenu_0", QStringLiteral("笔形训练")},
            {"VrxTestMenu_1", QStringLiteral("彩色汉字")},
            {"VrxTestMenu_2", QStringLiteral("单字训练")},
            {"menuDanZi_0", QStringLiteral("小于四码汉字") + danZi},
            {"menuDanZi_1", QStringLiteral("四码汉字") + danZi},
            {"menuDanZi_2", QStringLiteral("进阶汉字") + danZi},
            {"VrxTestMenu_3", QStringLiteral("字一键简码")},
            {"VrxTestMenu_4", QStringLiteral("字二键简码")},
            {"VrxTestMenu_5", QStringLiteral("二字词组训练")},
            {"VrxTestMenu_6", QStringLiteral("三字词组训练")},
            {"VrxTestMenu_7", QStringLiteral("四字词组训练")},
            {"VrxTestMenu_8", QStringLiteral("多字词组训练")},
            {"VrxTestMenu_9", QStringLiteral("词一键简码")},
            {"VrxTestMenu_10", QStringLiteral("词二键简码")},
            {"splite2", QString()},
            {"vmrktest", QStringLiteral("Tessel汉字测试")},
            {"hanzhitest", QStringLiteral("文章测试")},
            {"playtest", QStringLiteral("游戏测试")},
            {"HelpMenu", QStringLiteral("帮助(&H)")},
            {"help", QStringLiteral("主题与索引")},
            {"AboutQXSystem", QStringLiteral("关于Tessel输入法第四版教学系统")},
        };
        // Actions are found by objectName and compared on their text. Splite1 and splite2 are
        // expected to carry empty text.
        for (const auto& [name, caption] : actions) {
            auto* action = child<QAction>(m_window.get(), QString::fromLatin1(name));
            QVERIFY(action);
            QCOMPARE(action->text(), caption);
        }
        // The training menu's entries in their order, separators included.
        auto* trainMenu = child<QMenu>(m_window.get(), QStringLiteral("TrainMenu"));
        QVERIFY(trainMenu);
        QStringList order;
        // Entries are taken by objectName, so separators appear here under their own names
        // (Splite1, splite2, spliteProgress). The file and help menus below instead turn any
        // separator into "(separator)" whatever its name.
        for (QAction* action : trainMenu->actions())
            order << action->objectName();
        QCOMPARE(order, (QStringList{QStringLiteral("KeyboardPad"), QStringLiteral("Splite1"),
                                     QStringLiteral("QXBase"), QStringLiteral("splite2"),
                                     QStringLiteral("vmrktest"), QStringLiteral("spliteProgress"),
                                     QStringLiteral("mnuWeakItems")}));
        // The other menus: the file menu has one separator, before 退出.
        const std::pair<const char*, QStringList> menus[] = {
            {"FileMenu",
             {QStringLiteral("FileMenuCmd"), QStringLiteral("FileMenufrmmaint"),
              QStringLiteral("mnuExportResults"), QStringLiteral("(separator)"),
              QStringLiteral("FileMenuExit")}},
            {"HelpMenu", {QStringLiteral("help"), QStringLiteral("AboutQXSystem")}},
        };
        // Compares the exact order of entries for each named menu, separators included.
        for (const auto& [name, entries] : menus) {
            QStringList names;
            for (QAction* action :
                 child<QMenu>(m_window.get(), QString::fromLatin1(name))->actions())
                names << (action->isSeparator() ? QStringLiteral("(separator)")
                                                : action->objectName());
            QCOMPARE(names, entries);
        }
    }

    // Item clicks: the exercise name, the window of the large set, a sound
    // every time and NumLock for the keypad and training groups only.
    void itemsLaunchTheirExercise_data() {
        // section is stored as an int and cast back to MainWindow::Section in the test.
        QTest::addColumn<int>("section");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("exercise");
        QTest::addColumn<QString>("window");
        QTest::addColumn<bool>("numLock");
        // Converts the Latin-1 literals to QString, so every row carries the same column types in
        // the order declared above.
        const auto row = [](const char* tag, int section, const char* control, const QString& name,
                            const char* window, bool numLock) {
            QTest::newRow(tag) << section << QString::fromLatin1(control) << name
                               << QString::fromLatin1(window) << numLock;
        };
        // Keypad practice expects kEarlier, meaning the click opens frmkeypad11000 but leaves the
        // earlier exercise name in place.
        row("keypad practice", MainWindow::Pad, "Image1_0", kEarlier, "frmkeypad11000", true);
        row("keypad game", MainWindow::Pad, "LblPad_1", QStringLiteral("小键盘游戏"), "Frmplay1000",
            true);
        row("stroke", MainWindow::Train, "ImageTrain_0", QStringLiteral("笔形训练"), "Frmbixing800",
            true);
        row("under four", MainWindow::Train, "LblTrain_1", QStringLiteral("小于四码汉字训练"),
            "frmwubushou800", true);
        row("char one key", MainWindow::Train, "ImageTrain_2", QStringLiteral("字一键简码"),
            "frmwubushou800", true);
        row("char two keys", MainWindow::Train, "ImageTrain_3", QStringLiteral("字二键简码"),
            "frmwubushou800", true);
        row("word one key", MainWindow::Train, "ImageTrain_4", QStringLiteral("词一键简码"),
            "Frmcijm800", true);
        row("word two keys", MainWindow::Train, "LblTrain_5", QStringLiteral("词二键简码"),
            "Frmcijm800", true);
        row("two-char", MainWindow::Train, "ImageTrain_6", QStringLiteral("二字词组训练"),
            "Frmcizu2800", true);
        row("three-char", MainWindow::Train, "ImageTrain_7", QStringLiteral("三字词组训练"),
            "Frmcizu3800", true);
        row("four-char", MainWindow::Train, "ImageTrain_8", QStringLiteral("四字词组训练"),
            "Frmcizu4800", true);
        row("many-char", MainWindow::Train, "ImageTrain_9", QStringLiteral("多字词组训练"),
            "Frmcizu5800", true);
        row("coloured", MainWindow::Train, "ImageTrain_10", QStringLiteral("彩色汉字"),
            "Frmbixing800", true);
        row("four-code", MainWindow::Train, "ImageTrain_11", QStringLiteral("四码汉字训练"),
            "frmwubushou800", true);
        row("advanced", MainWindow::Train, "LblTrain_12", QStringLiteral("进阶汉字训练"),
            "frmwubushou800", true);
        // The two test-group rows expect no NumLock call, unlike every keypad and training row.
        row("article test", MainWindow::Test, "IconTest_0", QStringLiteral("Tessel文章测试"),
            "Frmtest1000", false);
        row("game test", MainWindow::Test, "lblTest_1", QStringLiteral("游戏测试"), "Frmplay1000",
            false);
    }

    // Uses the large set, so every expected window is the second name of its pair.
    void itemsLaunchTheirExercise() {
        QFETCH(int, section);
        QFETCH(QString, control);
        QFETCH(QString, exercise);
        QFETCH(QString, window);
        QFETCH(bool, numLock);
        makeWindow(false);
        // Selects the section first so the item's control is on show. The sectionButtons test
        // shows that items of other sections are hidden.
        m_window->selectSection(static_cast<MainWindow::Section>(section));
        clickOn(child<QWidget>(m_window.get(), control));
        QCOMPARE(m_env.shown.size(), size_t(1));
        QCOMPARE(m_env.shown[0].name, window);
        QCOMPARE(m_env.shown[0].exerciseName, exercise);
        QCOMPARE(m_env.context->exerciseName, exercise);
        // A successful item click records WAV followed by SOUND, in that order, and shows no
        // message box.
        QCOMPARE(played(), (QStringList{QStringLiteral("WAV"), QStringLiteral("SOUND")}));
        QCOMPARE(m_numLockCalls, numLock ? 1 : 0);
        QVERIFY(dialogs().messages().empty());
    }

    // Menu entries open the same windows as the items; only the
    // VrxTestMenu entries sound and turn NumLock on.
    void menuEntriesLaunchTheirExercise_data() {
        // loud covers two expectations at once: a single SOUND is played, and NumLock is switched
        // exactly once.
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("exercise");
        QTest::addColumn<QString>("window");
        QTest::addColumn<bool>("loud");
        const auto row = [](const char* action, const QString& name, const char* window,
                            bool loud) {
            QTest::newRow(action) << QString::fromLatin1(action) << name
                                  << QString::fromLatin1(window) << loud;
        };
        // Unlike the same items clicked as pictures, the keypad and menuDanZi entries expect no
        // sound and no NumLock call.
        row("skeyboard", kEarlier, "frmkeypad11000", false);
        row("playkeyboard", QStringLiteral("小键盘游戏"), "Frmplay1000", false);
        row("VrxTestMenu_0", QStringLiteral("笔形训练"), "Frmbixing800", true);
        row("VrxTestMenu_1", QStringLiteral("彩色汉字"), "Frmbixing800", true);
        row("menuDanZi_0", QStringLiteral("小于四码汉字训练"), "frmwubushou800", false);
        row("menuDanZi_1", QStringLiteral("四码汉字训练"), "frmwubushou800", false);
        row("menuDanZi_2", QStringLiteral("进阶汉字训练"), "frmwubushou800", false);
        row("VrxTestMenu_3", QStringLiteral("字一键简码"), "frmwubushou800", true);
        row("VrxTestMenu_4", QStringLiteral("字二键简码"), "frmwubushou800", true);
        row("VrxTestMenu_5", QStringLiteral("二字词组训练"), "Frmcizu2800", true);
        row("VrxTestMenu_6", QStringLiteral("三字词组训练"), "Frmcizu3800", true);
        row("VrxTestMenu_7", QStringLiteral("四字词组训练"), "Frmcizu4800", true);
        row("VrxTestMenu_8", QStringLiteral("多字词组训练"), "Frmcizu5800", true);
        row("VrxTestMenu_9", QStringLiteral("词一键简码"), "Frmcijm800", true);
        row("VrxTestMenu_10", QStringLiteral("词二键简码"), "Frmcijm800", true);
        row("hanzhitest", QStringLiteral("Tessel文章测试"), "Frmtest1000", false);
        row("playtest", QStringLiteral("游戏测试"), "Frmplay1000", false);
        // The tool entries leave exerciseName at kEarlier, so only exercise launches rename the
        // current exercise.
        row("FileMenuCmd", kEarlier, "frmmaintcmd", false);
        row("FileMenufrmmaint", kEarlier, "frmmaint", false);
    }

    void menuEntriesLaunchTheirExercise() {
        QFETCH(QString, action);
        QFETCH(QString, exercise);
        QFETCH(QString, window);
        QFETCH(bool, loud);
        makeWindow(false);
        // Triggers the action directly. No section needs selecting and no menu needs opening for
        // the launch to be recorded.
        child<QAction>(m_window.get(), action)->trigger();
        QCOMPARE(m_env.shown.size(), size_t(1));
        QCOMPARE(m_env.shown[0].name, window);
        QCOMPARE(m_env.context->exerciseName, exercise);
        QCOMPARE(played(), loud ? QStringList{QStringLiteral("SOUND")} : QStringList());
        QCOMPARE(m_numLockCalls, loud ? 1 : 0);
    }

    // First sets the exercise name through VrxTestMenu_5, then opens keypad practice. The second
    // window is shown, but the name from the first launch survives.
    void keypadPracticeKeepsTheEarlierExerciseName() {
        makeWindow(false);
        child<QAction>(m_window.get(), QStringLiteral("VrxTestMenu_5"))->trigger();
        m_window->selectSection(MainWindow::Pad);
        clickOn(child<QWidget>(m_window.get(), QStringLiteral("LblPad_0")));
        QCOMPARE(m_env.shown.size(), size_t(2));
        QCOMPARE(m_env.shown[1].name, QStringLiteral("frmkeypad11000"));
        QCOMPARE(m_env.context->exerciseName, QStringLiteral("二字词组训练"));
    }

    // A width of 800 makes Screen::isSmallScreen report a small screen, so the window is built
    // with the small set. Each launch then records the first name of its pair, for example
    // "Frmcizu2" rather than "Frmcizu2800".
    void screenOf800PixelsUsesTheSmallSet() {
        Screen::setWidthOverride(800);
        makeWindow(Screen::isSmallScreen());
        QCOMPARE(m_window->objectName(), QStringLiteral("frmmain2"));
        m_window->selectSection(MainWindow::Train);
        clickOn(child<QWidget>(m_window.get(), QStringLiteral("ImageTrain_6")));
        child<QAction>(m_window.get(), QStringLiteral("menuDanZi_1"))->trigger();
        child<QAction>(m_window.get(), QStringLiteral("skeyboard"))->trigger();
        child<QAction>(m_window.get(), QStringLiteral("hanzhitest"))->trigger();
        QStringList windows;
        for (const ShownWindow& opened : m_env.shown)
            windows << opened.name;
        QCOMPARE(windows,
                 (QStringList{QStringLiteral("Frmcizu2"), QStringLiteral("frmwubushou"),
                              QStringLiteral("frmkeypad1800"), QStringLiteral("Frmtest800")}));
        // The last launch sets the name. The keypad launch before it leaves the name unchanged, as
        // the large set does.
        QCOMPARE(m_env.context->exerciseName, QStringLiteral("Tessel文章测试"));

        // The right panel's hint of the small design.
        QEvent enter(QEvent::Enter);
        QCoreApplication::sendEvent(child<QWidget>(m_window.get(), QStringLiteral("Picture2")),
                                    &enter);
        QCOMPARE(child<QLabel>(m_window.get(), QStringLiteral("StatusBar1_1"))->text(),
                 QStringLiteral("按F1键开启帮助窗口"));
    }

    void missingWindowIsReportedNotFaked() {
        // With the registry emptied, every launch fails. Two Ok answers are queued, one for each
        // expected message.
        m_env.context->windows().clear();
        makeWindow(false);
        m_env.answerNext(int(QMessageBox::Ok));
        m_env.answerNext(int(QMessageBox::Ok));
        m_window->selectSection(MainWindow::Train);
        clickOn(child<QWidget>(m_window.get(), QStringLiteral("ImageTrain_6")));
        child<QAction>(m_window.get(), QStringLiteral("FileMenufrmmaint"))->trigger();
        QVERIFY(m_env.shown.empty());
        QCOMPARE(m_env.context->exerciseName, kEarlier);
        QCOMPARE(m_numLockCalls, 0);
        // Only one WAV is recorded. There is no SOUND, no NumLock call and no change of
        // exerciseName, so those follow only a window that actually opened.
        QCOMPARE(played(), QStringList{QStringLiteral("WAV")});
        const auto& messages = dialogs().messages();
        QCOMPARE(messages.size(), size_t(2));
        // The message names the item that failed, and the tool launch produces a second message of
        // the same form.
        QCOMPARE(messages[0].text, QStringLiteral("“二字词组”在此版本中尚未提供，暂时无法打开。"));
        QCOMPARE(messages[0].caption, QStringLiteral("Tessel输入法第四版教学系统"));
        QCOMPARE(messages[0].icon, DialogService::Icon::Information);
        QCOMPARE(messages[1].text, QStringLiteral("“管理码本”在此版本中尚未提供，暂时无法打开。"));
    }

    // Expected faces: a selected section shows its own picture, for example train 104.gif and then
    // 103.gif once the test section is picked. The test and pad faces checked here come from
    // appFolder itself rather than its images folder.
    void sectionButtonsSwapFacesAndGroups() {
        makeWindow(false);
        // At load: keypad items on show, no section highlighted.
        QCOMPARE(m_window->selectedSection(), -1);
        QVERIFY(child<QWidget>(m_window.get(), QStringLiteral("LblPad_0"))->isVisible());
        QVERIFY(!child<QWidget>(m_window.get(), QStringLiteral("LblTrain_0"))->isVisible());
        QCOMPARE(facePath(MainWindow::Pad), images(QStringLiteral("101.gif")));

        clickOn(child<QWidget>(m_window.get(), QStringLiteral("ImgTrain")));
        QCOMPARE(m_window->selectedSection(), int(MainWindow::Train));
        QCOMPARE(facePath(MainWindow::Train), images(QStringLiteral("104.gif")));
        QCOMPARE(facePath(MainWindow::Pad), images(QStringLiteral("101.gif")));
        // Clicking a section button records one WAV and opens no window.
        QCOMPARE(played(), QStringList{QStringLiteral("WAV")});
        for (int i = 0; i < 13; ++i) {
            QVERIFY(
                child<QWidget>(m_window.get(), QStringLiteral("LblTrain_%1").arg(i))->isVisible());
        }
        QVERIFY(!child<QWidget>(m_window.get(), QStringLiteral("LblPad_0"))->isVisible());

        clickOn(child<QWidget>(m_window.get(), QStringLiteral("ImgTest_0")));
        QCOMPARE(facePath(MainWindow::Test), m_env.context->appFolder + QStringLiteral("106.gif"));
        QCOMPARE(facePath(MainWindow::Train), images(QStringLiteral("103.gif")));
        QVERIFY(child<QWidget>(m_window.get(), QStringLiteral("lblTest_1"))->isVisible());
        QVERIFY(!child<QWidget>(m_window.get(), QStringLiteral("LblTrain_0"))->isVisible());

        clickOn(child<QWidget>(m_window.get(), QStringLiteral("ImgPad")));
        QCOMPARE(facePath(MainWindow::Pad), m_env.context->appFolder + QStringLiteral("102.gif"));

        // Hints: a section button's own, then the right panel's.
        auto* status = child<QLabel>(m_window.get(), QStringLiteral("StatusBar1_1"));
        QEvent enter(QEvent::Enter);
        // The section button receives a full QEnterEvent with positions, and the panel a plain
        // Enter event. The test expects each to replace the status text.
        QEnterEvent enterButton(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
        QCoreApplication::sendEvent(child<QWidget>(m_window.get(), QStringLiteral("ImgExit")),
                                    &enterButton);
        QCOMPARE(status->text(), QStringLiteral("单击此按钮将退出系统"));
        QCoreApplication::sendEvent(child<QWidget>(m_window.get(), QStringLiteral("Picture2")),
                                    &enter);
        QCOMPARE(status->text(), QStringLiteral("按F1键打开帮助窗口"));
    }

    void trainingItemsFollowTheArrangement() {
        makeWindow(false);
        m_window->selectSection(MainWindow::Train);
        // Lists the training labels in visual order, row by row, left to right. For example, the
        // first row reads 0, 10, 1, 11, 12.
        const std::vector<std::vector<int>> rows{{0, 10, 1, 11, 12}, {2, 3, 6, 7, 8}, {9, 4, 5}};
        int previousTop = -1;
        for (const auto& row : rows) {
            const int top =
                child<QWidget>(m_window.get(), QStringLiteral("LblTrain_%1").arg(row[0]))->y();
            // Each row's first label must sit lower than the previous row. Every label in a row
            // must share that top.
            QVERIFY(top > previousTop);
            int previousLeft = -1;
            for (int index : row) {
                const QRect box =
                    child<QWidget>(m_window.get(), QStringLiteral("LblTrain_%1").arg(index))
                        ->geometry();
                QCOMPARE(box.top(), top);
                QVERIFY2(box.left() > previousLeft, qPrintable(QString::number(index)));
                // QRect::right is left plus width minus one, so the strict greater-than above
                // means neighbours share no pixel column.
                previousLeft = box.right();
            }
            previousTop = top;
        }
    }

    void itemPicturesFollowTheMouseButton() {
        makeWindow(false);
        m_window->selectSection(MainWindow::Train);
        auto* picture = child<QWidget>(m_window.get(), QStringLiteral("ImageTrain_0"));
        // Before any press, ImageTrain_0 shows its resource icon, while ImageTrain_11 takes its
        // picture from the images folder.
        QCOMPARE(picture->property("picturePath").toString(),
                 QStringLiteral(":/tessel/icons/108.ico"));
        QCOMPARE(child<QWidget>(m_window.get(), QStringLiteral("ImageTrain_11"))
                     ->property("picturePath")
                     .toString(),
                 images(QStringLiteral("ICO140.ico")));
        // Pressing swaps in the _1 picture and opens nothing. The window is recorded only on
        // release, together with the normal picture.
        QTest::mousePress(picture, Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(picture->property("picturePath").toString(),
                 images(QStringLiteral("ICO108_1.ico")));
        QVERIFY(m_env.shown.empty());
        QTest::mouseRelease(picture, Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(picture->property("picturePath").toString(), images(QStringLiteral("ICO108.ico")));
        QCOMPARE(m_env.shown.size(), size_t(1));
        // Without the picture files the captions stay and nothing breaks.
        QVERIFY(static_cast<QLabel*>(picture)->pixmap().isNull());
    }

    void rightButtonOverThePanelPopsUpTheTrainingMenu() {
        makeWindow(false);
        auto* menu = child<QMenu>(m_window.get(), QStringLiteral("TrainMenu"));
        // A right click on an item label pops up the training menu and launches nothing. The menu
        // is closed before the next click so the second isVisible check is fresh.
        clickOn(child<QWidget>(m_window.get(), QStringLiteral("LblPad_1")), Qt::RightButton);
        QVERIFY(menu->isVisible());
        QVERIFY(m_env.shown.empty());
        menu->close();
        clickOn(child<QWidget>(m_window.get(), QStringLiteral("Picture2")), Qt::RightButton);
        QVERIFY(menu->isVisible());
        menu->close();
    }

    void cancellingTheExitKeepsRunningWithFacesReset() {
        // Creates 101.gif in appFolder so the test can check that a cancelled exit deletes
        // nothing.
        writeFile(m_env.context->appFolder + QStringLiteral("101.gif"), "GIF89a");
        makeWindow(false);
        m_window->selectSection(MainWindow::Train);
        // Answering No to the exit question must leave the window visible, clear the selection to
        // -1, reset the train and exit faces, and record no keyboard switch.
        dialogs().setNextAnswer(int(QMessageBox::No));
        clickOn(child<QWidget>(m_window.get(), QStringLiteral("ImgExit")));
        const auto& messages = dialogs().messages();
        QCOMPARE(messages.size(), size_t(1));
        QCOMPARE(messages[0].text, QStringLiteral("是否退出Tessel输入法第四版教学系统？"));
        QCOMPARE(messages[0].caption, QStringLiteral("Tessel输入法第四版教学系统"));
        QCOMPARE(messages[0].icon, DialogService::Icon::Question);
        QCOMPARE(messages[0].buttons, QMessageBox::Yes | QMessageBox::No);
        QVERIFY(m_window->isVisible());
        QCOMPARE(m_window->selectedSection(), -1);
        QCOMPARE(facePath(MainWindow::Train), images(QStringLiteral("103.gif")));
        QCOMPARE(facePath(MainWindow::Exit), images(QStringLiteral("107.gif")));
        QVERIFY(QFile::exists(m_env.context->appFolder + QStringLiteral("101.gif")));
        QVERIFY(m_env.switches.isEmpty());
    }

    void confirmedExitCleansUp() {
        const QString folder = m_env.context->appFolder;
        // Only the .gif and .jpg files are expected to go on exit. notes.txt and qxdb.dat must
        // remain.
        for (const char* file : {"101.gif", "108.gif", "109.jpg", "157.jpg", "notes.txt"})
            writeFile(folder + QString::fromLatin1(file), "x");
        addCodeBook(folder + QStringLiteral("qxdb.dat"), QStringLiteral("Ci2"), 1);
        // Opens the code book that addCodeBook just wrote and moves it into the context, so the
        // test can check that exit closes it.
        auto codeBook = Database::open(folder + QStringLiteral("qxdb.dat"));
        QVERIFY(codeBook);
        m_env.context->codeBookDb = std::move(*codeBook);
        // Gives inputMethod.detect a system addon folder holding table.conf before the window is
        // built. After exit, exactly one switch, to keyboard-us, is expected.
        writeFile(m_env.path(QStringLiteral("fcitx/system/addon/table.conf")), "[Addon]\n");
        m_env.context->inputMethod.detect(
            Fcitx5Catalog({m_env.path(QStringLiteral("fcitx/user")),
                           {m_env.path(QStringLiteral("fcitx/system"))}}));
        makeWindow(false);
        dialogs().setNextAnswer(int(QMessageBox::Yes));
        child<QAction>(m_window.get(), QStringLiteral("FileMenuExit"))->trigger();
        QVERIFY(!m_window->isVisible());
        QCOMPARE(
            QDir(folder).entryList({QStringLiteral("*.gif"), QStringLiteral("*.jpg")}, QDir::Files),
            QStringList());
        QVERIFY(QFile::exists(folder + QStringLiteral("notes.txt")));
        QVERIFY(QFile::exists(folder + QStringLiteral("qxdb.dat")));
        QVERIFY(!m_env.context->codeBookDb.isOpen());
        QCOMPARE(m_env.switches, QStringList{QStringLiteral("keyboard-us")});
    }

    void helpOpensTheBookOrSaysItIsMissing() {
        makeWindow(false);
        // With no help book on disk, one Ok answer is queued for the expected message, and no
        // HelpWindow may be created.
        m_env.answerNext(int(QMessageBox::Ok));
        child<QAction>(m_window.get(), QStringLiteral("help"))->trigger();
        QCOMPARE(dialogs().messages().size(), size_t(1));
        QCOMPARE(dialogs().messages()[0].text, QStringLiteral("帮助文件不存在或已损坏！"));
        QCOMPARE(dialogs().messages()[0].caption, QStringLiteral("Tessel输入法第四版教学系统"));
        QCOMPARE(dialogs().messages()[0].icon, DialogService::Icon::Information);
        QVERIFY(!m_window->findChild<HelpWindow*>());

        // Writes an index page at the path helpBook reports, then checks that this path sits under
        // appFolder/help.
        writeFile(m_window->helpBook() + QStringLiteral("/index.html"),
                  "<html><title>帮助</title><body>目录</body></html>");
        QCOMPARE(m_window->helpBook(),
                 m_env.context->appFolder + QStringLiteral("help/qxcaihelp2002"));
        // The window must be active for the F1 key click to reach it. The message count staying at
        // one shows that the second attempt raised no message.
        m_window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
        QTest::keyClick(m_window.get(), Qt::Key_F1);
        auto* help = m_window->findChild<HelpWindow*>();
        QVERIFY(help);
        QVERIFY(help->isVisible());
        QCOMPARE(help->currentBook(), m_window->helpBook());
        QCOMPARE(dialogs().messages().size(), size_t(1));
    }

    // Captions stay exactly as given (the desktop appends an application
    // display name to every caption), and Qt's standard buttons read Chinese.
    void theApplicationKeepsCaptionsAndSpeaksChinese() {
        // Sets up the running qApp, then builds a message box with four standard buttons and
        // expects each button's text in Chinese.
        setUpApplication(*qApp);
        QCOMPARE(QCoreApplication::applicationName(), QStringLiteral("tessel"));
        QCOMPARE(QGuiApplication::applicationDisplayName(), QStringLiteral("tessel"));
        QMessageBox box(QMessageBox::Question, QStringLiteral("确信要退出本练习？"),
                        QStringLiteral("字一键简码"),
                        QMessageBox::Yes | QMessageBox::No | QMessageBox::Ok | QMessageBox::Cancel);
        QCOMPARE(box.button(QMessageBox::Yes)->text(), QStringLiteral("是(&Y)"));
        QCOMPARE(box.button(QMessageBox::No)->text(), QStringLiteral("否(&N)"));
        QCOMPARE(box.button(QMessageBox::Ok)->text(), QStringLiteral("确定"));
        QCOMPARE(box.button(QMessageBox::Cancel)->text(), QStringLiteral("取消"));
    }

    void aboutBoxShowsModally() {
        makeWindow(false);
        // The recorded frmAbout window is checked only by name and title. A separate
        // TesselAboutBox is built directly to inspect its controls.
        child<QAction>(m_window.get(), QStringLiteral("AboutQXSystem"))->trigger();
        QCOMPARE(m_env.shown.size(), size_t(1));
        QCOMPARE(m_env.shown[0].name, QStringLiteral("frmAbout"));
        QCOMPARE(m_env.shown[0].title, QStringLiteral("关于Tessel输入法第四版教学系统(简体)"));
        TesselAboutBox about;
        auto* ok = child<QPushButton>(&about, QStringLiteral("Command1"));
        QVERIFY(ok);
        QCOMPARE(ok->text(), QStringLiteral("确  定"));
        QVERIFY(ok->isDefault());
        // section with 0, 0 keeps the text before the first newline, so only the label's first
        // line is compared.
        QCOMPARE(child<QLabel>(&about, QStringLiteral("Label1"))
                     ->text()
                     .section(QLatin1Char('\n'), 0, 0),
                 QStringLiteral("Tessel输入法第四版教学系统（简体）"));
    }
};

// Creates the application object and runs every private slot. The moc include is required because
// the Q_OBJECT class is defined in this .cpp.
QTEST_MAIN(TestMainMenu)
#include "TestMainMenu.moc"
