// Test helper: stores a result for the data folder given on the command line,
// shows the result window, reports when it is on screen, then waits to be
// killed.
#include "logic/app/TesselState.h"
#include "logic/results/ResultReporter.h"
#include "logic/results/Scores.h"
#include "windows/results/ResultDialog.h"

#include <QApplication>
#include <QTimer>

#include <cstdio>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    if (argc < 2)
        return 2;
    TesselState state;
    state.appFolder = QString::fromLocal8Bit(argv[1]);
    state.exerciseName = QStringLiteral("二字词组训练");
    Scores::ComputeScores(state, 18, 20, 210);
    ResultReporter reporter(state);
    reporter.markStart(QDateTime(QDate(2026, 12, 12), QTime(10, 0, 0)));
    const ResultReporter::Finished run = reporter.finish(3.5, 20, 18);
    ResultDialog result;
    result.showResult(run.row, run.summary);
    result.show();
    QTimer::singleShot(0, [&] {
        std::printf(run.stored ? "SHOWN\n" : "FAILED\n");
        std::fflush(stdout);
    });
    return QApplication::exec();
}
