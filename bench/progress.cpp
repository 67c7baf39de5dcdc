// Benchmark of the learner's progress record:
//   1. the cost of recording one judged target (written a page of 16 at a
//      time), on a record that already holds 100,000 targets;
//   2. opening the history window (list and chart) with 1,000 runs;
//   3. opening the weak-items window and drawing one page of its drill over
//      100,000 recorded targets;
//   4. building the per-target summary once for a record of 100,000 targets
//      written before the summary existed.
// Prints the median of each over the runs.
//   bench_progress [runs]
#include "logic/progress/ProgressRecorder.h"
#include "logic/progress/ProgressStore.h"
#include "logic/progress/WeakItems.h"
#include "windows/app/TesselContext.h"
#include "windows/progress/WeakItemsWindow.h"
#include "windows/results/HistoryWindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// v is taken by value, so sorting leaves the caller's figures alone; for an even count the upper
// of the two middle values is returned.
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void fillResults(const QString& path, int runs) {
    // Opening for writing creates the file, or empties one already there, before it is opened as a
    // database.
    QFile(path).open(QIODevice::WriteOnly);
    auto db = Database::open(path);
    db->execute(QStringLiteral("CREATE TABLE resultTable (id INTEGER PRIMARY KEY AUTOINCREMENT, "
                               "frmName TEXT, startTime TEXT, userTime TEXT, correctness TEXT, "
                               "typeSpeed TEXT, validity TEXT)"));
    db->transaction();
    // The inserts run in one transaction. Start times are one hour apart, so run 24 starts a day
    // after run 0; correctness cycles through 70% to 99%, speed through 20 to 59 and validity
    // through 15 to 49.
    for (int i = 0; i < runs; ++i)
        db->execute(QStringLiteral("INSERT INTO resultTable(frmName, startTime, userTime, "
                                   "correctness, typeSpeed, validity) VALUES (?, ?, ?, ?, ?, ?)"),
                    {QStringLiteral("二字词组训练"),
                     QDateTime(QDate(2026, 1, 1), QTime(8, 0))
                         .addSecs(qint64(i) * 3600)
                         .toString(QStringLiteral("yyyy/MM/dd  HH:mm:ss")),
                     QStringLiteral("10.0"), QStringLiteral("%1%").arg(70 + i % 30),
                     QString::number(20 + i % 40), QString::number(15 + i % 35)});
    db->commit();
}

void fillRecord(const QString& appFolder, int targets) {
    auto db = ProgressStore::open(appFolder);
    std::vector<ItemRecord> rows;
    const QString pool =
        QStringLiteral("天地人和日月山水风云春夏秋冬东南西北上下左右大小多少来去出入");
    for (int i = 0; i < targets; ++i) {
        ItemRecord r;
        r.exercise = QStringLiteral("二字词组训练");
        // 7919 is prime and does not divide 3000, so each block of 3,000 consecutive i visits
        // every word once; i * 7919 stays below INT_MAX for i up to 271,180.
        const int word = (i * 7919) % 3000; // 3,000 different words
        // The pool holds 30 characters, giving 900 pairs, and the digit suffix (0 to 3) separates
        // the repeats. Word 1234: 1234 % 30 = 4 gives 日, (1234 / 30) % 30 = 11 gives 夏 and 1234 /
        // 900 = 1, so the target is "日夏1" and the code is "2234".
        r.target = QString(pool[word % pool.size()]) + pool[(word / pool.size()) % pool.size()] +
                   QString::number(word / (pool.size() * pool.size()));
        r.code = QString::number(1000 + word);
        // A target whose i is a multiple of 9 is wrong, every other one right; gaps run from 400
        // to 2399 ms.
        r.right = i % 9 != 0;
        r.gapMs = 400 + i % 2000;
        r.judgedAt = QDateTime::currentDateTime();
        rows.push_back(r);
    }
    ProgressStore::append(*db, rows);
}

// Turns the record back into the layout without the per-target summary.
void dropSummary(const QString& appFolder) {
    auto db = ProgressStore::open(appFolder);
    // Along with user_version 0, this leaves the record in the layout that the timed reopen in
    // main has to turn back into one with the summary.
    db->execute(QStringLiteral("DROP TRIGGER itemRecordSummary"));
    db->execute(QStringLiteral("DROP TABLE itemSummary"));
    db->execute(QStringLiteral("PRAGMA user_version = 0"));
}

} // namespace

int main(int argc, char* argv[]) {
    // Without a display the offscreen platform is used, so the windows can be built and shown; a
    // platform already set in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
    QTemporaryDir dir;
    const QString folder = dir.path() + QLatin1Char('/');
    fillResults(folder + QStringLiteral("resultDB.dat"), 1000);
    fillRecord(folder, 100000);

    TesselContext context;
    context.appFolder = folder;
    // Any dialog a window runs returns 0 at once instead of waiting for a user.
    context.setModalRunner([](QDialog&) { return 0; });

    std::vector<double> perTarget, history, weak, page, migration;
    for (int r = 0; r < runs; ++r) {
        {
            SteadyClock clock;
            ProgressRecorder recorder(folder, clock);
            recorder.runStarted(QStringLiteral("二字词组训练"));
            // 1,600 calls are 100 pages of 16: the last argument is true at i = 15, 31, ..., so
            // the cost of writing each page is spread over the per-target figure. Every fifth
            // target is judged wrong.
            const int n = 1600;
            QElapsedTimer t;
            t.start();
            for (int i = 0; i < n; ++i)
                recorder.judged(QStringLiteral("天地"), QStringLiteral("1080"), i % 5 != 0,
                                i % 16 == 15);
            perTarget.push_back(double(t.nsecsElapsed()) / 1e6 / n);
        }
        {
            QElapsedTimer t;
            t.start();
            // Building the window, showing it and one pass of the event loop are timed; the window
            // is destroyed when the block ends, after the figure is taken.
            HistoryWindow window(context);
            window.setFrmName(QStringLiteral("二字词组训练"));
            window.show();
            QCoreApplication::processEvents();
            history.push_back(double(t.nsecsElapsed()) / 1e6);
        }
        {
            QElapsedTimer t;
            t.start();
            WeakItemsWindow window(context, false);
            window.show();
            QCoreApplication::processEvents();
            weak.push_back(double(t.nsecsElapsed()) / 1e6);
        }
        {
            // WeakTargets is built before the timer starts, so only the drawing of one page of 16
            // is timed.
            WeakTargets targets(folder);
            QElapsedTimer t;
            t.start();
            targets.page(16);
            page.push_back(double(t.nsecsElapsed()) / 1e6);
        }
        {
            // The summary is dropped again in every run, so each timed open has to rebuild it; the
            // drop itself is not timed.
            dropSummary(folder);
            QElapsedTimer t;
            t.start();
            ProgressStore::open(folder);
            migration.push_back(double(t.nsecsElapsed()) / 1e6);
        }
    }
    std::printf("record one judged target (pages of 16): %.4f ms\n", median(perTarget));
    std::printf("open the history, 1,000 runs (list and chart): %.1f ms\n", median(history));
    std::printf("open the weak items, 100,000 targets: %.1f ms\n", median(weak));
    std::printf("one page of the weak-items drill: %.1f ms\n", median(page));
    std::printf("build the summary of a 100,000-target record (once): %.1f ms\n",
                median(migration));
    return 0;
}
