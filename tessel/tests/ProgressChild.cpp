// Test helper: records one full page and part of the next for the data
// folder given on the command line, reports when the page is written, then
// waits to be killed.
#include "logic/progress/ProgressRecorder.h"

#include <QCoreApplication>
#include <QTimer>

#include <cstdio>

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    if (argc < 2)
        return 2;
    SteadyClock clock;
    ProgressRecorder recorder(QString::fromLocal8Bit(argv[1]), clock);
    recorder.runStarted(QStringLiteral("二字词组训练"));
    for (int i = 0; i < 16; ++i)
        recorder.judged(QStringLiteral("词%1").arg(i), QString::number(100 + i), i % 4 != 0,
                        i == 15);
    // The next page is under way when the program dies.
    recorder.judged(QStringLiteral("未完"), QStringLiteral("1"), true, false);
    QTimer::singleShot(0, [&] {
        std::printf(recorder.lastError().isEmpty() ? "PAGE\n" : "FAILED\n");
        std::fflush(stdout);
    });
    return QCoreApplication::exec();
}
