// Development tool: renders every drill form offscreen, idle and in a run,
// at design size and enlarged, into PNG files for a visual check.
//   drill_screenshots <output folder> [qxdb.dat]
// or shows one form on a real display with the installed input method, starts
// it, reports the first targets and every judged box on stdout, and saves a
// picture of the window before it quits:
//   drill_screenshots --show <form> <exercise> <qxdb.dat> <png> <seconds>
#include "DrillForms.h"
#include "DrillScreens.h"
#include "TesselContext.h"
#include "TestSupport.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>

namespace {

void out(const QString& line) {
    std::printf("%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

int show(QApplication& app, TesselContext& context, const QStringList& args) {
    const QString form = args[0];
    context.exerciseName = args[1];
    const QString png = args[3];
    context.inputMethod.detect(Fcitx5Catalog());
    out(QStringLiteral("IME=") + context.inputMethod.imeLayout());
    auto window = createDrillWindow(form, context);
    auto* drill = static_cast<DrillWindow*>(window.get());
    window->setWindowState(Qt::WindowNoState);
    window->resize(DrillWindow::designSize(DrillScreens::isSmallSetForm(form)));
    window->show();
    window->activateWindow();
    QTimer::singleShot(800, window.get(), [&] {
        QMetaObject::invokeMethod(window->findChild<QWidget*>(QStringLiteral("CmdStart")), "click");
        for (int i = 0; i < 4; ++i)
            out(QStringLiteral("SLOT%1=%2 %3")
                    .arg(i)
                    .arg(drill->model().slots()[size_t(i)].target,
                         drill->model().slots()[size_t(i)].code));
        out(QStringLiteral("READY"));
    });
    auto* poll = new QTimer(window.get());
    QString last;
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
    QTimer::singleShot(int(args[4].toDouble() * 1000), &app, [&] {
        window->grab().save(png);
        out(QStringLiteral("SAVED"));
        context.dialogs().setScripted(true);
        context.dialogs().setNextAnswer(QMessageBox::Yes);
        window->close();
        app.quit();
    });
    return QApplication::exec();
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    const bool showMode = argc > 1 && QByteArray(argv[1]) == "--show";
    if (showMode) {
        if (argc < 7) {
            std::fprintf(stderr, "usage: drill_screenshots --show <form> <exercise> <qxdb.dat> "
                                 "<png> <seconds>\n");
            return 2;
        }
    }
    if (argc < 2) {
        std::fprintf(stderr, "usage: drill_screenshots <output folder> [qxdb.dat]\n");
        return 2;
    }
    const QString out = showMode ? QString() : QString::fromLocal8Bit(argv[1]);
    if (!showMode)
        QDir().mkpath(out);
    QTemporaryDir folder;
    const QString appFolder = folder.path() + QLatin1Char('/');
    TesselTest::copyPictures(appFolder, {153, 154, 156, 157});
    const QString codeBook = appFolder + QStringLiteral("qxdb.dat");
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
        addTable(codeBook, QStringLiteral("Cid"), mixed);
        addTable(codeBook, QStringLiteral("ci2jm"), phraseRows(60, 2));
        addTable(codeBook, QStringLiteral("equal4"), phraseRows(80, 1));
    }
    TesselTest::makeResultDb(appFolder + QStringLiteral("resultDB.dat"));

    TesselContext context;
    context.appFolder = appFolder;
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
                                QStringLiteral("词二键简码"),   QStringLiteral("四码汉字训练")};
    const QStringList screens{QStringLiteral("Frmcizu2"), QStringLiteral("Frmcizu3"),
                              QStringLiteral("Frmcizu4"), QStringLiteral("Frmcizu5"),
                              QStringLiteral("Frmcijm"),  QStringLiteral("frmwubushou")};
    for (int s = 0; s < screens.size(); ++s) {
        for (bool small : {true, false}) {
            context.exerciseName = exercises[s];
            const QString form = DrillScreens::formFor(screens[s], small);
            auto window = createDrillWindow(form, context);
            auto* drill = static_cast<DrillWindow*>(window.get());
            window->setWindowState(Qt::WindowNoState);
            window->resize(DrillWindow::designSize(small));
            TesselTest::saveGrab(*window, out + QStringLiteral("/%1-idle.png").arg(form));

            DrillModel& m = drill->model();
            auto* start = window->findChild<QWidget*>(QStringLiteral("CmdStart"));
            QMetaObject::invokeMethod(start, "click");
            for (int i = 0; i < 3; ++i) {
                auto* box = window->findChild<QLineEdit*>(QStringLiteral("Text1_%1").arg(i));
                QString text = m.slots()[size_t(i)].target;
                if (i == 1)
                    text = QString(text.size(), QChar(0x4E00));
                box->setText(text);
            }
            m.tick();
            auto* box3 = window->findChild<QLineEdit*>(QStringLiteral("Text1_3"));
            QKeyEvent f2(QEvent::KeyPress, Qt::Key_F2, Qt::NoModifier);
            QApplication::sendEvent(box3, &f2);
            TesselTest::saveGrab(*window, out + QStringLiteral("/%1-run.png").arg(form));

            // Enlarged by a third: fonts follow the scale factor.
            window->resize(DrillWindow::designSize(small) * 4 / 3);
            TesselTest::saveGrab(*window, out + QStringLiteral("/%1-large.png").arg(form));
            if (!small) {
                // A full-HD screen, as a maximised larger form sees it.
                window->resize(1920, 1040);
                TesselTest::saveGrab(*window, out + QStringLiteral("/%1-fullhd.png").arg(form));
            }
            QKeyEvent f2Up(QEvent::KeyRelease, Qt::Key_F2, Qt::NoModifier);
            QApplication::sendEvent(box3, &f2Up);
            context.dialogs().setScripted(true);
            context.dialogs().setNextAnswer(QMessageBox::Yes);
            window->close();
        }
    }
    return 0;
}
