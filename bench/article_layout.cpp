// Benchmark of the article test's grid: laying out a 480-character article
// when the test starts (a label for every character, placed, coloured), and
// laying it out again when the window is resized during the test (every
// control moved, the fonts scaled, the grid placed anew), each in its handler
// and until the window has been painted; for comparison, the same resize of
// the window with no test running (its own pixels and background at the new
// size), and a paint of the whole window alone. A new window for every run, so that the first
// layout always creates its labels. Prints median and worst CPU and wall times.
//   bench_article_layout [runs] [small]
#include "windows/app/TesselContext.h"
#include "windows/drills/ArticleTestWindow.h"
#include "windows/drills/ArticleTestWindowNames.h"

#include "platform/Database.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The CPU time of this thread in milliseconds: on a machine shared with other
// work the wall time says more about the others than about this code.
double cpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// Wall and CPU time since start().
struct Stopwatch {
    QElapsedTimer wall;
    double cpu0 = 0;
    void start() {
        wall.start();
        cpu0 = cpuMs();
    }
    double wallMs() const { return double(wall.nsecsElapsed()) / 1e6; }
    double cpu() const { return cpuMs() - cpu0; }
};

double worst(const std::vector<double>& v) {
    return *std::max_element(v.begin(), v.end());
}

bool makeData(const QString& folder) {
    QString text;
    for (int i = 0; i < 520; ++i)
        text += QChar(0x4E00 + (i * 37) % 2000);
    bool ok = true;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("b"));
        db.setDatabaseName(folder + QStringLiteral("qxdb.dat"));
        ok = db.open();
        QSqlQuery q(db);
        ok = ok && q.exec(QStringLiteral("CREATE TABLE TestArticle (title TEXT, wenzhang TEXT, "
                                         "number INTEGER)"));
        ok = ok && q.prepare(QStringLiteral("INSERT INTO TestArticle VALUES (?, ?, 1)"));
        q.addBindValue(QStringLiteral("基准"));
        q.addBindValue(text);
        ok = ok && q.exec();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("b"));
    return ok;
}

} // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 21;
    const bool smallSet = argc > 2 && QByteArray(argv[2]) == "small";
    QTemporaryDir tmp;
    const QString folder = tmp.path() + QLatin1Char('/');
    if (!makeData(folder)) {
        std::fprintf(stderr, "cannot write the test data\n");
        return 1;
    }
    // The window's pictures, as start-up unpacks them.
    for (int id : {153, 154, 155, 157}) {
        const QString to = folder + QStringLiteral("%1.jpg").arg(id);
        QFile::copy(QStringLiteral(":/tessel/jpg/%1.jpg").arg(id), to);
        QFile::setPermissions(to, QFile::ReadOwner | QFile::WriteOwner);
    }
    TesselContext context;
    context.appFolder = folder;
    context.exerciseName = QStringLiteral("Tessel文章测试");
    context.sounds().setMuted(true);
    context.codeBookDb = *Database::open(folder + QStringLiteral("qxdb.dat"));

    // Each figure as wall and CPU time of every run.
    struct Figure {
        explicit Figure(const char* n)
            : name(n) {}
        const char* name;
        std::vector<double> wall, cpu;
        void add(const Stopwatch& w) {
            wall.push_back(w.wallMs());
            cpu.push_back(w.cpu());
        }
    };
    Figure layout{"Start: lay out (its handler)"}, layoutShown{"Start: until painted"},
        relayoutHandler{"4/3 the size: lay out again"}, relayout{"4/3 the size: until painted"},
        fullHdHandler{"1920 x 1040: lay out again"}, fullHd{"1920 x 1040: until painted"},
        idleHandler{"1920 x 1040, no test: resize"}, idle{"1920 x 1040, no test: painted"},
        paint{"a paint of the window alone"};
    Stopwatch watch;
    for (int run = 0; run < runs; ++run) {
        ArticleTestWindow window(context, smallSet);
        window.setWindowState(Qt::WindowNoState);
        const QSize design = ArticleTestWindow::designSize(smallSet);
        window.resize(design);
        window.show();
        QApplication::processEvents();
        auto* start = window.findChild<QWidget*>(ArticleTestWindowNames::CmdStart);

        // The same resize with no grid: what the window itself costs.
        watch.start();
        window.resize(1920, 1040);
        idleHandler.add(watch);
        QCoreApplication::sendPostedEvents();
        idle.add(watch);
        window.resize(design);
        QCoreApplication::sendPostedEvents();

        // The handler creates, places and colours the labels; the posted
        // events then show and polish them and paint the window.
        watch.start();
        QMetaObject::invokeMethod(start, "click");
        layout.add(watch);
        QCoreApplication::sendPostedEvents();
        layoutShown.add(watch);

        auto* first = window.findChild<QWidget*>(QStringLiteral("Label1_1"));
        const int before = first->width();
        watch.start();
        window.resize(design * 4 / 3);
        relayoutHandler.add(watch);
        QCoreApplication::sendPostedEvents();
        relayout.add(watch);
        watch.start();
        window.resize(1920, 1040);
        fullHdHandler.add(watch);
        QCoreApplication::sendPostedEvents();
        fullHd.add(watch);
        watch.start();
        (void)window.grab();
        paint.add(watch);
        if (first->width() <= before) {
            std::fprintf(stderr, "the grid was not laid out again\n");
            return 1;
        }
        if (window.test().length() != 480) {
            std::fprintf(stderr, "laid out %d characters\n", window.test().length());
            return 1;
        }
        context.dialogs().setScripted(true);
        context.dialogs().setNextAnswer(QMessageBox::Yes);
        window.close();
    }
    std::printf("%s, 480 characters, %d runs; median (worst) in ms\n",
                smallSet ? "Frmtest800" : "Frmtest1000", runs);
    std::printf("%-32s %16s %16s\n", "", "CPU", "wall");
    for (const Figure* f : {&layout, &layoutShown, &relayoutHandler, &relayout, &fullHdHandler,
                            &fullHd, &idleHandler, &idle, &paint})
        std::printf("%-32s %7.2f (%6.2f) %7.2f (%6.2f)\n", f->name, median(f->cpu), worst(f->cpu),
                    median(f->wall), worst(f->wall));
    return 0;
}
