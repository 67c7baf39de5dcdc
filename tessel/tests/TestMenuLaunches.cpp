// The main window with the program's real window registration: every exercise
// its items and menu entries launch opens a real window running that exercise.
#include "TestSupport.h"
#include "logic/catalogue/ExerciseCatalogue.h"
#include "windows/app/MainWindow.h"
#include "windows/codebook/MaintWindows.h"
#include "windows/drills/DrillForms.h"
#include "windows/drills/ExerciseWindows.h"
#include "windows/drills/GameWindow.h"

#include "platform/Help.h"
#include "platform/Screen.h"

#include <QAction>
#include <QSet>
#include <QTest>

using namespace TesselTest;

namespace {

// Exercises whose windows are not built yet: the menu reports them as not
// available. A window that comes leaves this list.
const QSet<QString> kStillToCome{};

} // namespace

// Checks, once for each window set, that every menu command and every section item of the main
// window opens exactly one window with the expected object name. It also checks that the window
// runs the catalogue's exercise with its table and icon, and that F1 opens help over it.
class TestMenuLaunches : public QObject {
    Q_OBJECT

private:
    // The exercise a window runs, as the window itself says.
    struct Running {
        QString exerciseName;
        QString table;
        // Compared with the catalogue entry's icon, whether it came from a drill config or a game
        // exercise.
        int icon;
    };
    // One entry for each window the modal runner is handed.
    struct Opened {
        QString window;
        QString exerciseName;
        // Left empty when the window is neither a DrillWindow nor a GameWindow, as with the
        // code-book tools.
        std::optional<Running> running;
        // Set only when F1 left a visible HelpWindow child on the window.
        bool helpOnF1 = false;
    };

    ContextEnvironment m_env;
    // Filled by the modal runner and cleared before each launch, so its size is the number of
    // windows that launch opened.
    std::vector<Opened> m_opened;

private Q_SLOTS:
    // The tables are written before openCodeBook, so the code book has them from the moment it is
    // opened.
    void init() {
        m_env.setUp();
        const QString path = m_env.codeBookPath();
        for (const ExerciseCatalogue::Exercise& exercise : ExerciseCatalogue::exercises()) {
            // Only exercises with a drill screen get their table here; "skeyboard" and "playziku"
            // are added separately below.
            if (!DrillScreens::screenForExercise(exercise.name).isEmpty())
                addTable(path, exercise.table, phraseRows(60, 2));
        }
        addTable(path, QStringLiteral("skeyboard"), phraseRows(20, 1));
        addTable(path, QStringLiteral("playziku"), phraseRows(60, 2));
        addCatalogue(path);
        addArticles(path, {{QStringLiteral("一篇"), chineseText(40)}});
        // Puts a help index under the app folder, so that F1 finds a help book to open.
        writeFile(m_env.context->appFolder + QStringLiteral("help/qxcaihelp2002/index.html"),
                  "<html><head><title>帮助</title></head><body>目录</body></html>");
        m_env.openCodeBook(*m_env.context);
        m_opened.clear();
        // Stands in for running a dialog modally: the window is shown, given F1, hidden and
        // recorded, and 0 is returned as its result without any user.
        m_env.context->setModalRunner([this](QDialog& window) {
            std::optional<Running> running;
            if (auto* drill = qobject_cast<DrillWindow*>(&window)) {
                const DrillConfig& c = drill->model().config();
                running = Running{c.exerciseName, c.table, c.icon};
            } else if (auto* game = qobject_cast<GameWindow*>(&window)) {
                const GameExercise& e = game->model().exercise();
                running = Running{e.name, e.table, e.icon};
            }
            // F1 opens the help book over every window the menu opens.
            bool helped = false;
            window.show();
            QApplication::setActiveWindow(&window);
            // If activation times out, no F1 is sent, helped stays false and the launch fails its
            // helpOnF1 check.
            if (QTest::qWaitForWindowActive(&window)) {
                QTest::keyClick(&window, Qt::Key_F1);
                if (auto* help = window.findChild<HelpWindow*>(); help && help->isVisible()) {
                    helped = true;
                    help->close();
                }
            }
            window.hide();
            // The exercise name is read while the window runs, so keypad practice can be compared
            // with the name from before the launch.
            m_opened.push_back({window.objectName(), m_env.context->exerciseName, running, helped});
            return 0;
        });
        // As the program registers its windows.
        registerExerciseWindows(m_env.context->windows());
        // Registration comes after the modal runner is set, so every window these factories open
        // goes through the runner above.
        MaintWindows::registerWindows(m_env.context->windows());
    }

    void cleanup() {
        // Clears the width so the next row does not inherit the 800 of the small set.
        Screen::setWidthOverride(std::nullopt);
        m_env.tearDown();
    }

    void everyLaunchOpensItsExercise_data() {
        // "large set" runs at a width of 1024 and "small set" at 800, with the flag passed to
        // MainWindow.
        QTest::addColumn<bool>("smallSet");
        QTest::newRow("large set") << false;
        QTest::newRow("small set") << true;
    }

    void everyLaunchOpensItsExercise() {
        QFETCH(bool, smallSet);
        // Set before MainWindow is built, so the window is built for that width.
        Screen::setWidthOverride(smallSet ? 800 : 1024);
        MainWindow window(*m_env.context, smallSet);
        window.launcher().setNumLockSwitch([] { return true; });
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        // Each launch point in turn: a menu entry, or an item of its group.
        struct Launch {
            QString from;
            QString exercise;
            std::function<void()> fire;
        };
        std::vector<Launch> launches;
        for (const auto& command : ExerciseCatalogue::menuCommands()) {
            // A command whose action is missing from the window fails here with the action's name.
            auto* action = window.findChild<QAction*>(command.action);
            QVERIFY2(action, qPrintable(command.action));
            launches.push_back({command.action, command.exercise, [action] { action->trigger(); }});
        }
        // Indexed by item.group, so the order must follow the group values: group 1 with index 3
        // gives "LblTrain_3" in section Train.
        const QString labels[] = {QStringLiteral("LblPad"), QStringLiteral("LblTrain"),
                                  QStringLiteral("lblTest")};
        const MainWindow::Section sections[] = {MainWindow::Pad, MainWindow::Train,
                                                MainWindow::Test};
        for (const auto& item : ExerciseCatalogue::menuItems()) {
            const int group = int(item.group);
            const QString name = labels[group] + QStringLiteral("_%1").arg(item.index);
            auto* label = window.findChild<QWidget*>(name);
            QVERIFY2(label, qPrintable(name));
            // Selects the item's section first so its label is reachable, then clicks at (5,5)
            // inside the label.
            launches.push_back({name, item.exercise, [&window, label, section = sections[group]] {
                                    window.selectSection(section);
                                    QTest::mouseClick(label, Qt::LeftButton, {}, QPoint(5, 5));
                                }});
        }

        // Collects the exercises that reported not available. It must end equal to kStillToCome,
        // so each listed exercise is reached and no unlisted one falls short.
        QSet<QString> notAvailable;
        for (const Launch& launch : launches) {
            const auto* exercise = ExerciseCatalogue::find(launch.exercise);
            QVERIFY(exercise);
            m_opened.clear();
            m_env.context->dialogs().clearMessages();
            // Taken before firing, for the exercises that keep the previous exercise name.
            const QString nameBefore = m_env.context->exerciseName;
            const bool toCome = kStillToCome.contains(launch.exercise);
            // The answer is queued before firing, so the message box this launch raises gets Ok.
            if (toCome)
                m_env.answerNext(int(QMessageBox::Ok)); // "… 尚未提供 …"
            launch.fire();
            if (toCome) {
                QVERIFY2(m_opened.empty(), qPrintable(launch.from));
                QCOMPARE(m_env.context->dialogs().messages().size(), size_t(1));
                notAvailable.insert(launch.exercise);
                continue;
            }
            // A launch that opens a window must raise no message, and exactly one window must
            // open.
            QVERIFY2(m_env.context->dialogs().messages().empty(), qPrintable(launch.from));
            QCOMPARE(m_opened.size(), size_t(1));
            const Opened& opened = m_opened.front();
            // formFor gives the expected object name for this window set.
            QCOMPARE(opened.window, ExerciseCatalogue::formFor(*exercise, smallSet));
            QVERIFY2(opened.helpOnF1, qPrintable(opened.window));
            if (exercise->keepsExerciseName) {
                // Keypad practice runs under the name of the exercise before it.
                QCOMPARE(opened.exerciseName, nameBefore);
                QVERIFY(!opened.running);
                continue;
            }
            QCOMPARE(opened.exerciseName, exercise->name);
            if (exercise->name == QStringLiteral("Tessel文章测试"))
                continue; // a window of its own, not a drill screen
            QVERIFY2(opened.running, qPrintable(launch.from));
            QCOMPARE(opened.running->exerciseName, exercise->name);
            QCOMPARE(opened.running->table, exercise->table);
            QCOMPARE(opened.running->icon, exercise->icon);
        }
        QCOMPARE(notAvailable, kStillToCome);

        // The two code-book tools, one design for both window sets.
        m_opened.clear();
        m_env.context->dialogs().clearMessages();
        // FileMenuCmd is triggered first, so it is m_opened[0] below.
        child<QAction>(&window, QStringLiteral("FileMenuCmd"))->trigger();
        child<QAction>(&window, QStringLiteral("FileMenufrmmaint"))->trigger();
        QVERIFY(m_env.context->dialogs().messages().empty());
        QCOMPARE(m_opened.size(), size_t(2));
        QCOMPARE(m_opened[0].window, QStringLiteral("frmmaintcmd"));
        QCOMPARE(m_opened[1].window, QStringLiteral("frmmaint"));
        QVERIFY(m_opened[0].helpOnF1 && m_opened[1].helpOnF1);
    }
};

// QTEST_MAIN builds a full application object, which the widgets under test need.
QTEST_MAIN(TestMenuLaunches)
#include "TestMenuLaunches.moc"
