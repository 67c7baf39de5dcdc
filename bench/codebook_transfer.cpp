// The batch tool's work on the largest shipped code book (二字词组训练, table
// Ci2), timed: listing it in the export layout, writing the GBK file, reading
// it back, importing it in append mode (every line a duplicate) and in
// overwrite mode, and the grid storing one changed cell. Works on a copy of
// the given qxdb.dat. Usage: bench_codebook_transfer QXDB.DAT [RUNS]
#include "logic/codebook/CodeBookGrid.h"
#include "logic/codebook/CodeBookTransfer.h"

#include "platform/Database.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

namespace {

// Each call of step is timed on its own, and the middle time after sorting is returned: with 5
// runs that is the third fastest, and with 4 runs it is index 2, the slower of the two middle
// ones. A step that returns false ends the program with status 1, so no figure is printed for it.
double medianMs(int runs, const std::function<bool()>& step) {
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        if (!step()) {
            std::fprintf(stderr, "a step failed\n");
            std::exit(1);
        }
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s QXDB.DAT [RUNS]\n", argv[0]);
        return 2;
    }
    const QString table = QStringLiteral("Ci2");
    // A RUNS of zero, a negative one or one that is not a number (atoi gives 0) becomes 1, so
    // medianMs always has a time to return.
    const int runs = argc > 2 ? std::max(1, atoi(argv[2])) : 5;
    QTemporaryDir dir;
    // The imports and the grid store change the book, so they work on a copy, which is removed
    // with dir when main returns.
    const QString path = dir.filePath(QStringLiteral("qxdb.dat"));
    if (!QFile::copy(QString::fromLocal8Bit(argv[1]), path)) {
        std::fprintf(stderr, "cannot copy %s\n", argv[1]);
        return 1;
    }
    auto db = Database::open(path);
    if (!db)
        return 1;
    using namespace CodeBookTransfer;
    const QString file = dir.filePath(QStringLiteral("book.txt"));
    QStringList lines;
    std::vector<FileLine> read;

    // The steps hand on their results in order: list fills lines, write puts them in file, load
    // fills read from it, and both imports use read; each step finishes all its runs before the
    // next one starts.
    const double list = medianMs(runs, [&] {
        auto got = bookLines(*db, table);
        lines = got.value_or(QStringList());
        return got.has_value();
    });
    const double write = medianMs(runs, [&] { return writeFile(file, lines); });
    const double load = medianMs(runs, [&] {
        auto got = readFile(file);
        if (got)
            read = std::move(got->lines);
        return got.has_value();
    });
    const double append = medianMs(runs, [&] {
        auto result = importLines(*db, table, table, read, ImportMode::Append);
        // read came from Ci2's own listing, so in append mode every line is already in the book
        // and must import none; any other count fails the step.
        return result && result->imported == 0;
    });
    const double overwrite = medianMs(runs, [&] {
        auto result = importLines(*db, table, table, read, ImportMode::Overwrite);
        return result && result->imported == int(read.size());
    });
    CodeBookGridModel grid;
    const QString showName = QStringLiteral("二字词组训练");
    const double store = medianMs(runs, [&] {
        if (!grid.open(*db, showName, table))
            return false;
        grid.setWritable(true);
        // The code in the middle row is toggled between 1234 and 4321, so each run stores a real
        // change to the same cell.
        const QModelIndex cell = grid.index(grid.rowCount() / 2, CodeBookGridModel::Code);
        const QString code = grid.data(cell).toString() == QStringLiteral("1234")
                                 ? QStringLiteral("4321")
                                 : QStringLiteral("1234");
        return grid.setData(cell, code) && grid.submitAll();
    });

    std::printf("table %s: %lld lines, median of %d runs\n", qPrintable(table),
                static_cast<long long>(lines.size()), runs);
    std::printf("list in export layout   %8.1f ms\n", list);
    std::printf("write GBK file          %8.1f ms\n", write);
    std::printf("read file               %8.1f ms\n", load);
    std::printf("import, append (dups)   %8.1f ms\n", append);
    std::printf("import, overwrite       %8.1f ms\n", overwrite);
    std::printf("grid: open, edit, store %8.1f ms\n", store);
    return 0;
}
