// Test helper: shows a result window for the data folder given on the command
// line, reports when it is on screen, then waits to be killed.
#include "FrmResult.h"
#include "Scores.h"
#include "TesselContext.h"

#include <QApplication>
#include <QTimer>

#include <cstdio>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    if (argc < 2)
        return 2;
    TesselContext context;
    context.appFolder = QString::fromLocal8Bit(argv[1]);
    context.exerciseName = QStringLiteral("二字词组训练");
    Scores::ComputeScores(context, 18, 20, 3.5);
    FrmResult result(context);
    result.setHandOff(QStringLiteral("2026/12/12  10:00:00"), QStringLiteral("3.5"),
                      context.exerciseName, Scores::summaryLine(3.5, 20, 18, true));
    result.show();
    QTimer::singleShot(0, [&] {
        std::printf(result.resultStored() ? "SHOWN\n" : "FAILED\n");
        std::fflush(stdout);
    });
    return QApplication::exec();
}
