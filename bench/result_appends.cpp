// Two programs storing results in one "resultDB.dat" at the same moment, as
// two tessel windows (or tessel and another program) might: each appends its
// rows one by one through ResultStore, as the result window does, then waits
// for what the store kept to be written. Counts the rows that were refused
// (the store said it could not keep them) and the rows the file holds at the
// end. Works on a copy of the given resultDB.dat.
// Usage: bench_result_appends RESULTDB.DAT [ROWS PER PROGRAM] [PROGRAMS]
//        (as a child: bench_result_appends --child DATA_FOLDER ROWS TAG)
#include "logic/results/ResultStore.h"

#include "platform/Database.h"
#include "platform/Recordset.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLoggingCategory>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {

int child(const QString& folder, int rows, const QString& tag) {
    // The store logs every wait; the figures are what counts here.
    QLoggingCategory::setFilterRules(QStringLiteral("default.warning=false"));
    int refused = 0;
    int kept = 0;
    for (int i = 0; i < rows; ++i) {
        const ResultRow row{QStringLiteral("二字词组训练"),
                            QStringLiteral("2026/12/12  10:%1:%2").arg(tag).arg(i % 60),
                            QStringLiteral("1.0"),
                            QStringLiteral("90%"),
                            QString::number(i),
                            QString::number(i)};
        QString error;
        if (!ResultStore::append(folder, row, &error))
            ++refused;
        else if (ResultStore::waiting(folder) > 0)
            ++kept;
    }
    // What the store kept for later is written before the program ends.
    const bool flushed = ResultStore::flushWaiting(120'000);
    std::printf("%d %d %d\n", refused, flushed ? 0 : ResultStore::waiting(folder), kept);
    return 0;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    if (argc >= 5 && std::strcmp(argv[1], "--child") == 0)
        return child(QString::fromLocal8Bit(argv[2]), std::atoi(argv[3]),
                     QString::fromLocal8Bit(argv[4]));
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s RESULTDB.DAT [ROWS PER PROGRAM] [PROGRAMS]\n", argv[0]);
        return 2;
    }
    const int rows = argc > 2 ? std::max(1, std::atoi(argv[2])) : 300;
    const int programs = argc > 3 ? std::max(2, std::atoi(argv[3])) : 2;
    QTemporaryDir dir;
    const QString folder = dir.path() + QLatin1Char('/');
    const QString file = ResultStore::fileName(folder);
    if (!QFile::copy(QString::fromLocal8Bit(argv[1]), file)) {
        std::fprintf(stderr, "cannot copy %s\n", argv[1]);
        return 1;
    }
    QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
    auto count = [&] {
        auto db = Database::open(file);
        auto rs = db ? db->query(QStringLiteral("SELECT count(*) FROM resultTable")) : std::nullopt;
        return rs ? rs->value(0).toInt() : -1;
    };
    const int before = count();

    QElapsedTimer timer;
    timer.start();
    std::vector<std::unique_ptr<QProcess>> children;
    for (int p = 0; p < programs; ++p) {
        auto process = std::make_unique<QProcess>();
        process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process->start(
            QCoreApplication::applicationFilePath(),
            {QStringLiteral("--child"), folder, QString::number(rows), QString::number(10 + p)});
        children.push_back(std::move(process));
    }
    int refused = 0;
    int unwritten = 0;
    int kept = 0;
    for (auto& process : children) {
        process->waitForFinished(-1);
        const QList<QByteArray> figures = process->readAllStandardOutput().trimmed().split(' ');
        refused += figures.value(0).toInt();
        unwritten += figures.value(1).toInt();
        kept += figures.value(2).toInt();
    }
    const double seconds = double(timer.elapsed()) / 1000;
    const int stored = count() - before;
    const int expected = rows * programs;
    std::printf("%d programs x %d results: %d stored, %d lost (%d refused at once, %d not "
                "written at the end); %d waited for the file in the background; %.1f s\n",
                programs, rows, stored, expected - stored, refused, unwritten, kept, seconds);
    return stored == expected ? 0 : 1;
}
