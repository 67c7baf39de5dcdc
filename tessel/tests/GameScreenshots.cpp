// Development tool: renders the game window offscreen in both window sets,
// idle, running, paused and enlarged, into PNG files for a visual check:
//   game_screenshots <output folder> [qxdb.dat]
// or plays one game on a real display and grabs the screen at a steady pace,
// so that a sequence of pictures shows how the playfield looks while it
// moves (flicker, tearing, a half-painted frame):
//   game_screenshots --show <exercise> small|large <qxdb.dat> <folder> <seconds> [interval ms]
#include "TestSupport.h"
#include "windows/app/TesselContext.h"
#include "windows/drills/GameField.h"
#include "windows/drills/GameWindow.h"
#include "windows/drills/GameWindowNames.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScreen>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>

#include <cstdio>

namespace {

// Calls the named button's "click" slot through the meta-object system, so the game reacts as if
// the button had been pressed.
void click(QWidget& window, const char* name) {
    QMetaObject::invokeMethod(window.findChild<QWidget*>(QString::fromLatin1(name)), "click");
}

// Sends only key presses, never releases, straight to the line edit. Each press carries the
// character as its text so the box receives it. An asterisk is sent with the Key_Asterisk key
// code, and every other character uses its own Unicode value as the key code.
void type(QWidget& window, const QString& text) {
    auto* box = window.findChild<QLineEdit*>(GameWindowNames::Text1);
    for (QChar c : text) {
        const int key = c == QLatin1Char('*') ? int(Qt::Key_Asterisk) : int(c.unicode());
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
        QApplication::sendEvent(box, &press);
    }
}

// The arguments start at argv[2]: exercise, small or large, code book (already copied by main),
// output folder, seconds, and an optional interval that defaults to 250 ms. A seconds value that
// does not parse becomes 0, so the quit timer fires at once.
int show(QApplication& app, TesselContext& context, const QStringList& args) {
    context.exerciseName = args[0];
    const bool small = args[1] == QStringLiteral("small");
    const QString folder = args[3];
    QDir().mkpath(folder);
    const int seconds = args[4].toInt();
    const int interval = args.size() > 5 ? args[5].toInt() : 250;
    auto window = GameWindow::create(context, small);
    if (!window)
        return 1;
    window->show();
    // The lambdas capture by reference, which is valid because `window`, `frame` and `last` live
    // until exec returns.
    QTimer::singleShot(500, window.get(), [&] {
        click(*window, "CmdStart");
        // A few steps harder than the middle, so that a short run shows
        // several items.
        window->findChild<QScrollBar*>(GameWindowNames::VScroll1)->setValue(300);
    });
    int frame = 0;
    auto* grabber = new QTimer(window.get());
    // A frame is grabbed only while the game runs. Frames are numbered from zero and padded to
    // three digits, so frame 7 is saved as frame-007.png.
    QObject::connect(grabber, &QTimer::timeout, [&] {
        if (!window->model().gameRunning())
            return;
        const QString file =
            folder + QStringLiteral("/frame-%1.png").arg(frame++, 3, 10, QLatin1Char('0'));
        window->screen()->grabWindow(window->winId()).save(file);
    });
    // Grabbing begins 1 s after the start click (1500 ms against 500 ms), at the chosen interval.
    QTimer::singleShot(1500, grabber, [grabber, interval] { grabber->start(interval); });
    // The state a player can see, whenever it changes: score, box, items in view.
    QString last;
    auto* reporter = new QTimer(window.get());
    // Polled every 100 ms, but a line is printed only when the text differs from the previous
    // poll, so the output lists the changes and not every tick.
    QObject::connect(reporter, &QTimer::timeout, [&] {
        const QString now = QStringLiteral("SCORE=%1 BOX=%2 GONE=%3 INVIEW=%4")
                                .arg(window->model().scoreText(),
                                     window->findChild<QLineEdit*>(GameWindowNames::Text1)->text())
                                .arg(window->model().itemsGone())
                                .arg(window->findChild<QWidget*>(GameWindowNames::Picture3)
                                         ->property("itemsInView")
                                         .toString());
        if (now != last)
            std::printf("%s\n", qPrintable(now));
        std::fflush(stdout);
        last = now;
    });
    reporter->start(100);
    // Answers Yes in advance for any question the close raises, so the run ends without waiting
    // for a user.
    QTimer::singleShot(seconds * 1000, &app, [&] {
        grabber->stop();
        context.dialogs().setScripted(true);
        context.dialogs().setNextAnswer(QMessageBox::Yes);
        window->close();
        app.quit();
    });
    const int rc = QApplication::exec();
    // Runs after the event loop ends and reports how many frames were saved.
    std::printf("%d frames in %s\n", frame, qPrintable(folder));
    return rc;
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    const bool showMode = argc > 1 && QByteArray(argv[1]) == "--show";
    // Show mode needs all seven argv entries, from the program name to the seconds. The plain mode
    // needs only the output folder. A usage error exits with 2.
    if (showMode ? argc < 7 : argc < 2) {
        std::fprintf(stderr,
                     "usage: game_screenshots <output folder> [qxdb.dat]\n"
                     "       game_screenshots --show <exercise> small|large <qxdb.dat> <folder> "
                     "<seconds> [interval ms]\n");
        return 2;
    }
    QTemporaryDir folder;
    const QString appFolder = folder.path() + QLatin1Char('/');
    TesselTest::copyPictures(appFolder, {153, 154, 155, 157});
    const QString codeBook = appFolder + QStringLiteral("qxdb.dat");
    // The code book comes from argv[4] in show mode, or from argv[2] if it is given. Otherwise a
    // table is built instead.
    const QString given = QString::fromLocal8Bit(showMode ? argv[4] : argc > 2 ? argv[2] : "");
    if (!given.isEmpty()) {
        QFile::copy(given, codeBook);
    } else {
        TesselTest::Rows rows;
        const QString texts = QStringLiteral("天地人和日月山水风云春夏秋冬东南西北上下左右");
        // The 22 single characters get codes 37 apart, so the third character, 人, gets code 1074.
        for (int i = 0; i < texts.size(); ++i)
            rows.push_back({QString::number(1000 + i * 37), QString(texts[i])});
        TesselTest::addTable(codeBook, QStringLiteral("playziku"), rows);
    }

    TesselContext context;
    context.appFolder = appFolder;
    context.sounds().setMuted(true);
    auto db = Database::open(codeBook);
    // Exits with 1 when the code book cannot be opened, before any window is made.
    if (!db) {
        std::fprintf(stderr, "no code book at %s\n", qPrintable(codeBook));
        return 1;
    }
    context.codeBookDb = *db;
    QStringList args;
    for (int i = 2; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    if (showMode)
        return show(app, context, args);

    const QString out = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(out);
    context.dialogs().setScripted(true);
    // Two exercises times two window sizes gives four windows, each saved as idle, run, paused and
    // large pictures.
    for (const QString& exercise : {QStringLiteral("小键盘游戏"), QStringLiteral("游戏测试")}) {
        for (bool small : {true, false}) {
            context.exerciseName = exercise;
            // Timers that never fire by themselves: the pictures show chosen steps.
            auto window = GameWindow::create(
                context, small, [](QTimer&) { return std::make_unique<ManualStepTimer>(); });
            const QString name = QStringLiteral("%1-%2").arg(
                window->objectName(), exercise == QStringLiteral("小键盘游戏")
                                          ? QStringLiteral("keypad")
                                          : QStringLiteral("test"));
            TesselTest::saveGrab(*window, out + QStringLiteral("/%1-idle.png").arg(name));

            click(*window, "CmdStart");
            GameModel& game = window->model();
            // The model's steps are driven by hand instead of by its timers, so the same calls
            // always give the same picture.
            for (int step = 0; step < 18; ++step) {
                game.fallStep();
                for (int star = 0; star < 20; ++star)
                    game.moveStars();
            }
            for (int i = 0; i < 7; ++i)
                game.slidePrompt();
            // One answered item (the lowest), and a code half typed.
            type(*window, game.items()[0].code + QLatin1Char('*'));
            type(*window, game.items()[1].code.left(2));
            // Repaints the playfield so that the grab shows the typed state.
            window->findChild<QWidget*>(GameWindowNames::Picture3)->update();
            TesselTest::saveGrab(*window, out + QStringLiteral("/%1-run.png").arg(name));

            // Pause is clicked twice: the first click gives the paused picture, and the second
            // resumes before the resize.
            click(*window, "cmdpause");
            TesselTest::saveGrab(*window, out + QStringLiteral("/%1-paused.png").arg(name));
            click(*window, "cmdpause");

            // Enlarges the window to four thirds of its design size, then restores it for the next
            // close.
            window->resize(GameWindow::designSize(small) * 4 / 3);
            TesselTest::saveGrab(*window, out + QStringLiteral("/%1-large.png").arg(name));
            window->resize(GameWindow::designSize(small));

            context.dialogs().setNextAnswer(QMessageBox::Yes);
            window->close();
        }
    }
    return 0;
}
