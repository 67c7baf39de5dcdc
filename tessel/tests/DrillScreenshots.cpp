// Development tool: renders every drill form offscreen, idle and in a run,
// at design size and enlarged, and the keypad practice idle, in a run and
// finished, into PNG files for a visual check.
//   drill_screenshots <output folder> [qxdb.dat]
// or shows one form on a real display with the installed input method, starts
// it, reports the first targets and every judged box on stdout, and saves a
// picture of the window before it quits:
//   drill_screenshots --show <form> <exercise> <qxdb.dat> <png> <seconds>
#include "TestSupport.h"
#include "logic/drills/DrillScreens.h"
#include "windows/app/TesselContext.h"
#include "windows/drills/DrillForms.h"
#include "windows/drills/DrillWindowNames.h"
#include "windows/drills/KeypadPracticeWindow.h"
#include "windows/drills/KeypadPracticeWindowNames.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cstdio>

namespace {

// Each line is flushed so that a process reading stdout sees it at once, even while the event loop
// runs.
void out(const QString& line) {
    std::printf("%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

// args holds argv[2] onward: form, exercise, code book, picture file, seconds. The code book at
// args[2] was already copied by main and is not read here.
int show(QApplication& app, TesselContext& context, const QStringList& args) {
    const QString form = args[0];
    context.exerciseName = args[1];
    const QString png = args[3];
    // The detection result is not checked; the layout it sets is printed instead, so a reader can
    // see which layout the run uses.
    context.inputMethod.detect(Fcitx5Catalog());
    out(QStringLiteral("IME=") + context.inputMethod.imeLayout());
    auto window = createDrillWindow(form, context);
    auto* drill = static_cast<DrillWindow*>(window.get());
    window->setWindowState(Qt::WindowNoState);
    window->resize(DrillWindow::designSize(DrillScreens::isSmallSetForm(form)));
    window->show();
    window->activateWindow();
    // After 800 ms, once the window is shown and activated, Start is clicked, and the target and
    // code of slots 0 to 3 are printed, followed by READY.
    QTimer::singleShot(800, window.get(), [&] {
        QMetaObject::invokeMethod(window->findChild<QWidget*>(DrillWindowNames::CmdStart), "click");
        for (int i = 0; i < 4; ++i)
            out(QStringLiteral("SLOT%1=%2 %3")
                    .arg(i)
                    .arg(drill->model().slots()[size_t(i)].target,
                         drill->model().slots()[size_t(i)].code));
        out(QStringLiteral("READY"));
    });
    auto* poll = new QTimer(window.get());
    QString last;
    // Every 100 ms the tally, current slot and that slot's input are formatted. A line is printed
    // only when it differs from the previous one, so stdout shows each change once.
    QObject::connect(poll, &QTimer::timeout, [&] {
        const DrillModel& m = drill->model();
        QString now = QStringLiteral("TALLY=%1 CURRENT=%2 INPUT=%3")
                          .arg(m.status(2))
                          .arg(m.currentSlot())
                          .arg(m.slots()[size_t(m.currentSlot())].input);
        if (now != last)
            out(now);
        last = now;
    });
    poll->start(100);
    // The seconds argument may be fractional: "2.5" gives 2500 ms before the picture is saved and
    // the program quits.
    QTimer::singleShot(int(args[4].toDouble() * 1000), &app, [&] {
        window->grab().save(png);
        out(QStringLiteral("SAVED"));
        // The dialogs are scripted to answer Yes, so any question raised on close is answered
        // without a real dialog waiting.
        context.dialogs().setScripted(true);
        context.dialogs().setNextAnswer(QMessageBox::Yes);
        window->close();
        app.quit();
    });
    return QApplication::exec();
}

// Keys carry KeypadModifier. Digit keys also carry their text, e.g. Key_7 gives "7"; other keys
// carry empty text.
void key(QWidget* box, Qt::Key key, bool press) {
    QKeyEvent event(press ? QEvent::KeyPress : QEvent::KeyRelease, key, Qt::KeypadModifier,
                    key >= Qt::Key_0 && key <= Qt::Key_9 ? QString(QChar('0' + key - Qt::Key_0))
                                                         : QString());
    QApplication::sendEvent(box, &event);
}

// For each set, saves the keypad practice window idle, mid-run, finished and enlarged by a third.
void saveKeypadWindows(TesselContext& context, const QString& out) {
    for (bool small : {true, false}) {
        KeypadPracticeWindow window(context, small);
        const QString form = window.objectName();
        TesselTest::saveGrab(window, out + QStringLiteral("/%1-idle.png").arg(form));
        window.findChild<QLineEdit*>(KeypadPracticeWindowNames::Text1)
            ->setText(QStringLiteral("3"));
        QMetaObject::invokeMethod(window.findChild<QWidget*>(KeypadPracticeWindowNames::cmdstart),
                                  "click");
        auto* box = window.findChild<QLineEdit*>(KeypadPracticeWindowNames::Text2);
        // Half a group typed, the 5 held down.
        for (Qt::Key k : {Qt::Key_4, Qt::Key_1, Qt::Key_5}) {
            key(box, k, true);
            key(box, k, false);
        }
        // The 5 is pressed again and released only after the grab, so the run picture shows it
        // held down.
        key(box, Qt::Key_5, true);
        TesselTest::saveGrab(window, out + QStringLiteral("/%1-run.png").arg(form));
        key(box, Qt::Key_5, false);
        // The rest typed: one group right, two wrong.
        const QString first = window.practice().groupCodes()[0];
        box->setText(first);
        key(box, Qt::Key_Slash, true);
        for (int g = 1; g < 3; ++g) {
            box->setText(QStringLiteral("12345"));
            key(box, Qt::Key_Asterisk, true);
        }
        TesselTest::saveGrab(window, out + QStringLiteral("/%1-done.png").arg(form));
        window.resize(KeypadPracticeWindow::designSize(small) * 4 / 3);
        TesselTest::saveGrab(window, out + QStringLiteral("/%1-large.png").arg(form));
    }
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    // Show mode needs seven arguments: program, --show, form, exercise, code book, picture file
    // and seconds.
    const bool showMode = argc > 1 && QByteArray(argv[1]) == "--show";
    if (showMode) {
        if (argc < 7) {
            std::fprintf(stderr, "usage: drill_screenshots --show <form> <exercise> <qxdb.dat> "
                                 "<png> <seconds>\n");
            return 2;
        }
    }
    // Show mode already passed the stricter check above, so this catches only a missing output
    // folder.
    if (argc < 2) {
        std::fprintf(stderr, "usage: drill_screenshots <output folder> [qxdb.dat]\n");
        return 2;
    }
    // In show mode no output folder exists, and out stays empty.
    const QString out = showMode ? QString() : QString::fromLocal8Bit(argv[1]);
    if (!showMode)
        QDir().mkpath(out);
    QTemporaryDir folder;
    const QString appFolder = folder.path() + QLatin1Char('/');
    // Pictures 109 to 157 are copied into the temporary data folder.
    TesselTest::copyPictures(appFolder,
                             {109, 110, 111, 112, 113, 114, 115, 116, 117, 118, 119, 120, 121,
                              122, 123, 124, 125, 126, 127, 128, 129, 130, 131, 132, 133, 134,
                              135, 136, 137, 138, 139, 140, 141, 142, 143, 144, 145, 146, 147,
                              148, 149, 150, 151, 152, 153, 154, 155, 156, 157});
    const QString codeBook = appFolder + QStringLiteral("qxdb.dat");
    // Show mode copies argv[4]; otherwise an optional argv[2] is copied; without either, a
    // generated code book with the drill tables below is built.
    if (showMode) {
        QFile::copy(QString::fromLocal8Bit(argv[4]), codeBook);
    } else if (argc > 2) {
        QFile::copy(QString::fromLocal8Bit(argv[2]), codeBook);
    } else {
        using TesselTest::addTable;
        using TesselTest::phraseRows;
        addTable(codeBook, QStringLiteral("Ci2"), phraseRows(60, 2));
        addTable(codeBook, QStringLiteral("Ci3"), phraseRows(60, 3));
        addTable(codeBook, QStringLiteral("Ci4"), phraseRows(60, 4));
        TesselTest::Rows mixed = phraseRows(20, 5);
        for (const auto& row : phraseRows(20, 8))
            mixed.push_back(row);
        // Cid receives both row sets, one after the other.
        addTable(codeBook, QStringLiteral("Cid"), mixed);
        addTable(codeBook, QStringLiteral("ci2jm"), phraseRows(60, 2));
        addTable(codeBook, QStringLiteral("equal4"), phraseRows(80, 1));
        TesselTest::Rows groups;
        // Each group is six digits: i = 0 gives "314159" and i = 1 gives 322078, "322078";
        // right(6) keeps the last six digits.
        for (int i = 0; i < 40; ++i)
            groups.push_back({QString::number(314159 + 7919 * i).right(6), QString()});
        addTable(codeBook, QStringLiteral("skeyboard"), groups);
    }
    TesselTest::makeResultDb(appFolder + QStringLiteral("resultDB.dat"));

    TesselContext context;
    context.appFolder = appFolder;
    // The runner returns 0 at once so result windows do not block the offscreen run; show mode
    // puts exec back, since it runs on a real display.
    context.setModalRunner([](QDialog&) { return 0; });
    context.sounds().setMuted(true);
    auto db = Database::open(codeBook);
    if (!db) {
        std::fprintf(stderr, "no code book at %s\n", qPrintable(codeBook));
        return 1;
    }
    context.codeBookDb = *db;
    if (showMode) {
        context.setModalRunner([](QDialog& window) { return window.exec(); });
        QStringList args;
        for (int i = 2; i < argc; ++i)
            args << QString::fromLocal8Bit(argv[i]);
        return show(app, context, args);
    }

    const QStringList exercises{QStringLiteral("二字词组训练"), QStringLiteral("三字词组训练"),
                                QStringLiteral("四字词组训练"), QStringLiteral("多字词组训练"),
                                QStringLiteral("词二键简码"),   QStringLiteral("四码汉字训练"),
                                QStringLiteral("笔形训练"),     QStringLiteral("彩色汉字")};
    const QStringList screens{QStringLiteral("Frmcizu2"),  QStringLiteral("Frmcizu3"),
                              QStringLiteral("Frmcizu4"),  QStringLiteral("Frmcizu5"),
                              QStringLiteral("Frmcijm"),   QStringLiteral("frmwubushou"),
                              QStringLiteral("Frmbixing"), QStringLiteral("Frmbixing")};
    // Each screen is rendered in the small set, then the large one. The last two exercises share
    // the Frmbixing screen and are told apart by the file name below.
    for (int s = 0; s < screens.size(); ++s) {
        for (bool small : {true, false}) {
            context.exerciseName = exercises[s];
            const QString form = DrillScreens::formFor(screens[s], small);
            auto window = createDrillWindow(form, context);
            auto* drill = static_cast<DrillWindow*>(window.get());
            DrillModel& m = drill->model();
            // The picture tables come with the shipped code book only.
            if (m.recordCount() == 0)
                continue;
            const bool pictures = m.config().pictureTargets;
            // Picture forms add the exercise name to the file name, since two exercises use the
            // same form.
            const QString name = pictures ? form + QLatin1Char('-') + exercises[s] : form;
            window->setWindowState(Qt::WindowNoState);
            window->resize(DrillWindow::designSize(small));
            TesselTest::saveGrab(*window, out + QStringLiteral("/%1-idle.png").arg(name));

            auto* start = window->findChild<QWidget*>(DrillWindowNames::CmdStart);
            QMetaObject::invokeMethod(start, "click");
            for (int i = 0; i < 3; ++i) {
                auto* box = window->findChild<QLineEdit*>(QStringLiteral("Text1_%1").arg(i));
                // Picture slots are typed as real key clicks; other slots get their text set
                // directly.
                if (pictures) {
                    // Right, given up with Space, one wrong try.
                    const QString code = m.slots()[size_t(i)].code;
                    // The wrong try keeps the code's length but uses a different digit: "4501"
                    // becomes "9999", and "9123", which starts with 9, becomes "8888".
                    const QString typed =
                        i == 0   ? code
                        : i == 1 ? QStringLiteral(" ")
                                 : QString(code.size(),
                                           QLatin1Char(code[0] == QLatin1Char('9') ? '8' : '9'));
                    for (QChar c : typed) {
                        // A space maps to Key_Space; digits map to Key_0 plus their value.
                        const int k = c == QLatin1Char(' ') ? int(Qt::Key_Space)
                                                            : int(Qt::Key_0) + c.digitValue();
                        QTest::keyClick(box, Qt::Key(k));
                    }
                    continue;
                }
                QString text = m.slots()[size_t(i)].target;
                // Slot 1 gets as many U+4E00 characters as its target is long, while slots 0 and 2
                // get their targets.
                if (i == 1)
                    text = QString(text.size(), QChar(0x4E00));
                box->setText(text);
            }
            // A single tick advances the model once before the run picture.
            m.tick();
            auto* box3 = window->findChild<QLineEdit*>(QStringLiteral("Text1_3"));
            // F2 is pressed on Text1_3 and held through every grab below; it is released only
            // after the last one.
            QKeyEvent f2(QEvent::KeyPress, Qt::Key_F2, Qt::NoModifier);
            QApplication::sendEvent(box3, &f2);
            TesselTest::saveGrab(*window, out + QStringLiteral("/%1-run.png").arg(name));

            // Enlarged by a third: fonts follow the scale factor.
            window->resize(DrillWindow::designSize(small) * 4 / 3);
            TesselTest::saveGrab(*window, out + QStringLiteral("/%1-large.png").arg(name));
            if (!small) {
                // A full-HD screen, as a maximised larger form sees it.
                window->resize(1920, 1040);
                TesselTest::saveGrab(*window, out + QStringLiteral("/%1-fullhd.png").arg(name));
            }
            QKeyEvent f2Up(QEvent::KeyRelease, Qt::Key_F2, Qt::NoModifier);
            QApplication::sendEvent(box3, &f2Up);
            // The next question is answered Yes, so closing a running drill does not wait for a
            // real dialog.
            context.dialogs().setScripted(true);
            context.dialogs().setNextAnswer(QMessageBox::Yes);
            window->close();
        }
    }
    // The keypad pictures are written to the same output folder after all drill forms.
    saveKeypadWindows(context, out);
    return 0;
}
