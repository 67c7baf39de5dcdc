// Plays the keypad game in the large window set at the hardest difficulty
// (fifty items, 325 stars, the real timers) and reports what a second of play
// costs: CPU time of the process per second of play, and the time the
// playfield takes to paint and the time between two painted frames, as
// percentiles. A simulated player answers the lowest item in view every
// `answer` milliseconds (0: never). bench/game.sh runs it.
//   bench_tessel_game <qxdb.dat> [runs] [answer ms]
// With --baseline it first runs a bare 10 ms timer that does nothing for 20
// seconds: the gaps it sees are the machine's (a shared, loaded machine
// delays every process now and then), not the game's.
#include "windows/app/TesselContext.h"
#include "windows/drills/GameField.h"
#include "windows/drills/GameWindow.h"
#include "windows/drills/GameWindowNames.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// User plus system CPU seconds of the whole process, all threads included; the difference of two
// calls gives the CPU spent between them.
double cpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Returns the first three fields of /proc/loadavg, the 1, 5 and 15 minute averages, or "?" where
// the file cannot be opened.
QString loadAverage() {
    QFile file(QStringLiteral("/proc/loadavg"));
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("?");
    return QString::fromLatin1(file.readAll()).section(QLatin1Char(' '), 0, 2);
}

// The index is p percent of the count, rounded down and capped at the last one: for 200 values p50
// takes index 100, p99 index 198 and p100 gives 200, capped to 199, the maximum. An empty list
// gives 0, so a run with no frames still prints.
double percentile(std::vector<double> values, double p) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t i = std::min(values.size() - 1, size_t(p / 100.0 * double(values.size())));
    return values[i];
}

// Records when the playfield paints.
class FrameClock final : public QObject {
public:
    explicit FrameClock(QElapsedTimer& clock)
        : m_clock(clock) {}
    bool eventFilter(QObject*, QEvent* event) override {
        // Only the moment of each paint is stamped; returning false lets the playfield paint as
        // usual.
        if (event->type() == QEvent::Paint)
            stamps.push_back(m_clock.nsecsElapsed());
        return false;
    }
    std::vector<qint64> stamps;

private:
    QElapsedTimer& m_clock;
};

// For the first in-view item that game.items() lists, the item's code is typed into the Text1 box
// one key at a time, followed by an asterisk. If no item is in view, nothing is typed.
void answerLowest(GameWindow& window) {
    const GameModel& game = window.model();
    for (const GameModel::Item& item : game.items()) {
        if (!game.inView(item))
            continue;
        auto* box = window.findChild<QLineEdit*>(GameWindowNames::Text1);
        for (QChar c : item.code + QLatin1Char('*')) {
            // Qt's key codes for digits and letters are their Unicode values, so only '*' needs
            // its own key code.
            const int key = c == QLatin1Char('*') ? int(Qt::Key_Asterisk) : int(c.unicode());
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
            QApplication::sendEvent(box, &press);
        }
        return;
    }
}

struct Run {
    double playSeconds = 0;
    double cpu = 0;
    int score = 0;
    std::vector<double> paintMs;
    std::vector<double> frameMs;
    std::vector<double> slowAt; // seconds into the game of frames over 16 ms
};

Run play(TesselContext& context, int answerEvery) {
    context.exerciseName = QStringLiteral("小键盘游戏");
    auto window = GameWindow::create(context, false);
    std::vector<qint64> paintTimes;
    window->playfield().setPaintTimes(&paintTimes);
    QElapsedTimer clock;
    FrameClock frames(clock);
    window->playfield().installEventFilter(&frames);
    window->show();
    // The difficulty is set through its scroll bar before the game starts.
    window->findChild<QScrollBar*>(GameWindowNames::VScroll1)->setValue(GameModel::kHardest);

    Run run;
    QEventLoop loop;
    QTimer player;
    QObject::connect(&player, &QTimer::timeout, [&] { answerLowest(*window); });
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (!window->model().gameRunning())
            loop.quit();
    });
    double cpuBefore = 0;
    // The 200 ms wait lets the first paints after show() happen; the paint lists, the CPU figure
    // and the clock are all reset together, so only the game itself is measured.
    QTimer::singleShot(200, [&] {
        paintTimes.clear();
        frames.stamps.clear();
        cpuBefore = cpuSeconds();
        clock.start();
        // The start button is clicked through its "click" slot, looked up by name.
        QMetaObject::invokeMethod(window->findChild<QWidget*>(GameWindowNames::CmdStart), "click");
        if (answerEvery > 0)
            player.start(answerEvery);
        watch.start(50);
    });
    loop.exec();
    // The end of the game is noticed by the 50 ms watch, so playSeconds can run up to 50 ms past
    // it.
    run.playSeconds = double(clock.nsecsElapsed()) / 1e9;
    run.cpu = cpuSeconds() - cpuBefore;
    run.score = window->model().score();
    for (qint64 t : paintTimes)
        run.paintMs.push_back(double(t) / 1e6);
    // n paint stamps give n - 1 intervals. An interval over 16 ms is counted as slow and its end
    // is kept; one over 50 ms is also printed at once with its place in the run.
    for (size_t i = 1; i < frames.stamps.size(); ++i) {
        run.frameMs.push_back(double(frames.stamps[i] - frames.stamps[i - 1]) / 1e6);
        if (run.frameMs.back() > 16.0)
            run.slowAt.push_back(double(frames.stamps[i]) / 1e9);
        if (run.frameMs.back() > 50.0)
            std::printf("     %.1f ms frame ends at %.2fs (frame %zu of %zu)\n", run.frameMs.back(),
                        double(frames.stamps[i]) / 1e9, i, frames.stamps.size());
    }
    // The filter is removed before frames, a local of this function, is destroyed on return.
    window->playfield().removeEventFilter(&frames);
    window->close();
    return run;
}

// Intervals of a bare 10 ms timer over `seconds`.
std::vector<double> baseline(int seconds) {
    QElapsedTimer clock;
    std::vector<qint64> stamps;
    QTimer tick;
    // A precise timer asks for millisecond accuracy, so an interval well over 10 ms is a delay in
    // the event loop, not the timer rounding; 20 seconds give about 2,000 intervals.
    tick.setTimerType(Qt::PreciseTimer);
    QObject::connect(&tick, &QTimer::timeout, [&] { stamps.push_back(clock.nsecsElapsed()); });
    QEventLoop loop;
    QTimer::singleShot(seconds * 1000, &loop, &QEventLoop::quit);
    clock.start();
    tick.start(10);
    loop.exec();
    std::vector<double> intervals;
    for (size_t i = 1; i < stamps.size(); ++i)
        intervals.push_back(double(stamps[i] - stamps[i - 1]) / 1e6);
    return intervals;
}

} // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // --baseline is recognised only as the first argument; shifting argv past it lets the rest
    // parse as if it were absent.
    const bool withBaseline = argc > 1 && QByteArray(argv[1]) == "--baseline";
    if (withBaseline) {
        --argc;
        ++argv;
    }
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_tessel_game <qxdb.dat> [runs] [answer ms]\n");
        return 2;
    }
    const int runs = argc > 2 ? std::max(1, atoi(argv[2])) : 3;
    // An answer time of 0 or less never starts the player, so the game runs with no answers.
    const int answerEvery = argc > 3 ? atoi(argv[3]) : 400;

    QTemporaryDir folder;
    const QString appFolder = folder.path() + QLatin1Char('/');
    // Four pictures are copied from the resources into the data folder; a failed copy is not
    // reported.
    for (int id : {153, 154, 155, 157})
        QFile::copy(QStringLiteral(":/tessel/jpg/%1.jpg").arg(id),
                    appFolder + QStringLiteral("%1.jpg").arg(id));
    const QString codeBook = appFolder + QStringLiteral("qxdb.dat");
    QFile::copy(QString::fromLocal8Bit(argv[1]), codeBook);
    // A copy keeps the source file's permissions, so without this a read-only source would leave a
    // code book the owner cannot write.
    QFile::setPermissions(codeBook, QFile::ReadOwner | QFile::WriteOwner);

    TesselContext context;
    context.appFolder = appFolder;
    // Sounds are muted and dialogs scripted, so the runs need no audio and no one at the keyboard.
    context.sounds().setMuted(true);
    context.dialogs().setScripted(true);
    auto db = Database::open(codeBook);
    if (!db) {
        std::fprintf(stderr, "no code book at %s\n", argv[1]);
        return 1;
    }
    context.codeBookDb = *db;

    if (withBaseline) {
        const QString before = loadAverage();
        const double cpu = cpuSeconds();
        const auto intervals = baseline(20);
        const long slow =
            std::count_if(intervals.begin(), intervals.end(), [](double ms) { return ms > 16.0; });
        std::printf("bare 10 ms timer, 20 s: cpu %.2f s, interval p50 %.2f p99 %.2f max %.2f ms, "
                    "%ld over 16 ms | load %s -> %s\n",
                    cpuSeconds() - cpu, percentile(intervals, 50), percentile(intervals, 99),
                    percentile(intervals, 100), slow, qPrintable(before),
                    qPrintable(loadAverage()));
    }
    std::printf("platform %s, hardest difficulty (200 ms), %d items, %d stars, answer every "
                "%d ms\n",
                qPrintable(QGuiApplication::platformName()), GameModel::kItemCount,
                GameModel::kStarCount, answerEvery);
    std::printf("%-4s %7s %7s %6s %5s | %7s %7s %7s | %7s %7s %7s %5s | %s\n", "run", "play s",
                "cpu s", "cpu %", "score", "paint50", "paint99", "paintmx", "frame50", "frame99",
                "framemx", ">16", "load before -> after");
    for (int i = 1; i <= runs; ++i) {
        const QString before = loadAverage();
        const Run run = play(context, answerEvery);
        const long slow = std::count_if(run.frameMs.begin(), run.frameMs.end(),
                                        [](double ms) { return ms > 16.0; });
        // cpu % is CPU over play time: 3 s of CPU in 60 s of play prints 5.0%.
        std::printf("%-4d %7.1f %7.2f %5.1f%% %5d | %7.3f %7.3f %7.3f | %7.2f %7.2f %7.2f %5ld | "
                    "%s -> %s\n",
                    i, run.playSeconds, run.cpu, 100.0 * run.cpu / run.playSeconds, run.score,
                    percentile(run.paintMs, 50), percentile(run.paintMs, 99),
                    percentile(run.paintMs, 100), percentile(run.frameMs, 50),
                    percentile(run.frameMs, 99), percentile(run.frameMs, 100), slow,
                    qPrintable(before), qPrintable(loadAverage()));
        if (!run.slowAt.empty()) {
            std::printf("     frames over 16 ms end at:");
            // At most the first 12 slow frames are listed, with "..." standing for the rest.
            for (size_t i = 0; i < run.slowAt.size() && i < 12; ++i)
                std::printf(" %.2fs", run.slowAt[i]);
            if (run.slowAt.size() > 12)
                std::printf(" ...");
            std::printf("\n");
        }
        std::fflush(stdout);
    }
    return 0;
}
