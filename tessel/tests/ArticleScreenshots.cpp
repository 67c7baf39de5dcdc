// Development tool: renders the article test window offscreen into PNG files
// for a visual check, in both window sets: idle, during a test (judged
// characters, the marker, a scrolled grid), behind the result window, and
// enlarged.
//   article_screenshots <output folder> [qxdb.dat]
#include "TestSupport.h"
#include "windows/app/TesselContext.h"
#include "windows/drills/ArticleTestWindow.h"
#include "windows/drills/ArticleTestWindowNames.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QListWidget>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// Grabs the widget into an image file and prints its path, one line per saved picture.
void save(QWidget& w, const QString& file) {
    w.grab().save(file);
    std::printf("%s\n", qPrintable(file));
}

// Delivers text as an input-method commit, the way the installed input method hands typed
// characters to the box.
void commit(QWidget* box, const QString& text) {
    QInputMethodEvent event;
    event.setCommitString(text);
    QApplication::sendEvent(box, &event);
}

// Sends only a key press; no release follows.
void key(QWidget* box, Qt::Key k) {
    QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier);
    QApplication::sendEvent(box, &press);
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    // Usage errors end with 2; a code book that cannot be opened ends with 1.
    if (argc < 2) {
        std::fprintf(stderr, "usage: article_screenshots <output folder> [qxdb.dat]\n");
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(out);
    QTemporaryDir folder;
    const QString appFolder = folder.path() + QLatin1Char('/');
    // Only four JPG pictures are copied. Copies from resources keep read-only permissions, so each
    // one is made writable by its owner.
    for (int id : {153, 154, 155, 157}) {
        const QString to = appFolder + QStringLiteral("%1.jpg").arg(id);
        QFile::copy(QStringLiteral(":/tessel/jpg/%1.jpg").arg(id), to);
        QFile::setPermissions(to, QFile::ReadOwner | QFile::WriteOwner);
    }
    const QString codeBook = appFolder + QStringLiteral("qxdb.dat");
    // A code book given on the command line is copied; otherwise one with two generated articles,
    // of 480 and 60 characters, is built.
    if (argc > 2)
        QFile::copy(QString::fromLocal8Bit(argv[2]), codeBook);
    else
        TesselTest::addArticles(codeBook,
                                {{QStringLiteral("一篇文章"), TesselTest::chineseText(480)},
                                 {QStringLiteral("短文"), TesselTest::chineseText(60)}});
    TesselTest::makeResultDb(appFolder + QStringLiteral("resultDB.dat"));

    TesselContext context;
    context.appFolder = appFolder;
    context.exerciseName = QStringLiteral("Tessel文章测试");
    context.sounds().setMuted(true);
    auto db = Database::open(codeBook);
    if (!db) {
        std::fprintf(stderr, "no code book at %s\n", qPrintable(codeBook));
        return 1;
    }
    context.codeBookDb = *db;

    // Each set is rendered in turn, and file names use the window's object name, so the two sets
    // do not overwrite each other.
    for (bool small : {true, false}) {
        ArticleTestWindow window(context, small);
        const QString name = window.objectName();
        window.setWindowState(Qt::WindowNoState);
        window.resize(ArticleTestWindow::designSize(small));
        save(window, out + QStringLiteral("/%1-idle.png").arg(name));

        QMetaObject::invokeMethod(window.findChild<QWidget*>(ArticleTestWindowNames::CmdStart),
                                  "click");
        auto* text1 = window.findChild<QWidget*>(ArticleTestWindowNames::Text1);
        const QString article = window.test().text();
        // A right phrase, a wrong character, right ones, then down the grid
        // until it scrolls.
        commit(text1, article.left(2));
        commit(text1, QStringLiteral("错"));
        commit(text1, article.mid(3, 5));
        for (int i = 0; i < 9; ++i)
            key(text1, Qt::Key_Down);
        commit(text1, article.mid(window.test().cursorPos() - 1, 3));
        commit(text1, QStringLiteral("误"));
        auto* timer1 = window.findChild<QObject*>(ArticleTestWindowNames::Timer1);
        // Calling the timer's timeout slot 75 times advances the timed state without waiting in
        // real time.
        for (int t = 0; t < 75; ++t)
            QMetaObject::invokeMethod(timer1, "timeout");
        save(window, out + QStringLiteral("/%1-run.png").arg(name));

        // Enlarged by a third, then as a maximised window on a full-HD screen.
        window.resize(ArticleTestWindow::designSize(small) * 4 / 3);
        save(window, out + QStringLiteral("/%1-large.png").arg(name));
        if (!small) {
            window.resize(1920, 1040);
            save(window, out + QStringLiteral("/%1-fullhd.png").arg(name));
            // Only the large set goes back to its design size here; the small set keeps its
            // enlarged size for the end pictures.
            window.resize(ArticleTestWindow::designSize(small));
        }

        // The grid behind the result window, and after it.
        context.setModalRunner([&](QDialog&) {
            save(window, out + QStringLiteral("/%1-end.png").arg(name));
            return 0;
        });
        QMetaObject::invokeMethod(window.findChild<QWidget*>(ArticleTestWindowNames::CmdCheck),
                                  "click");
        save(window, out + QStringLiteral("/%1-after.png").arg(name));
        context.setModalRunner([](QDialog&) { return 0; });
    }
    return 0;
}
