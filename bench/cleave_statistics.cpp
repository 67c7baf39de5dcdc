// Benchmark of cleave's statistics on a 2,000-character text made of the
// shipped articles, opened as the open dialog does (both filters on), and on
// the same text as typed by a learner (the unfiltered cleaned text):
//   1. BuildCharTable and BuildWordTable of the test text (a fresh lookup, as
//      for the first detailed statistics),
//   2. the whole-text key counts,
//   3. the typed-text key counts the first time (segmentation, typed tables)
//      and a second time (tables reused),
//   4. the statistics report.
// Prints the median of each over the runs.
//   bench_cleave_statistics <share/cleave folder> <article folder> [runs]
#include "CleaveBench.h"
#include "logic/CleaveState.h"
#include "logic/FilterList.h"
#include "logic/OpenText.h"
#include "logic/Statistics.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <vector>

using CleaveBench::median;

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: bench_cleave_statistics <share/cleave> <articles> [runs]\n");
        return 2;
    }
    const QString share = QString::fromLocal8Bit(argv[1]) + QLatin1Char('/');
    const int runs = argc > 3 ? std::max(1, atoi(argv[3])) : 21;
    QTemporaryDir tmp;
    qputenv("XDG_DATA_HOME", tmp.filePath(QStringLiteral("xdg")).toUtf8());

    CleaveState state;
    state.appFolder = share;
    const QString cleaned =
        OpenText::clean(CleaveBench::articleText(QString::fromLocal8Bit(argv[2]), 2600));
    FilterList filters(share);
    filters.load();
    QString error;
    const auto opened =
        OpenText::segment(cleaned, state.wordSeg(), share, true, filters.symbols(), true, &error);
    if (!opened) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    std::vector<double> tablesT, textKeysT, userFirstT, userAgainT, reportT, tablesCpu,
        userFirstCpu;
    qsizetype reportBytes = 0;
    for (int r = 0; r < runs; ++r) {
        Statistics::takeOpenedText(state, opened->text, opened->tags);
        state.record.passedText = cleaned;
        state.record.rightCount = int(cleaned.size());

        CleaveBench::Stopwatch t;
        {
            const auto lookup = state.openCodeLookup(&error);
            Statistics::buildTextStatistics(state, lookup.get());
        }
        tablesT.push_back(t.wallMs());
        tablesCpu.push_back(t.cpuElapsedMs());
        t.start();
        Statistics::textKeys(state);
        textKeysT.push_back(t.wallMs());
        t.start();
        {
            const auto lookup = state.openCodeLookup(&error);
            Statistics::userKeys(state, lookup.get());
        }
        userFirstT.push_back(t.wallMs());
        userFirstCpu.push_back(t.cpuElapsedMs());
        t.start();
        Statistics::userKeys(state, nullptr);
        userAgainT.push_back(t.wallMs());
        t.start();
        Statistics::learnerFigures(state);
        reportBytes = Statistics::report(state).size();
        reportT.push_back(t.wallMs());
    }
    std::printf("text: %lld characters (test text %lld), %d runs, median wall ms\n",
                static_cast<long long>(cleaned.size()), static_cast<long long>(opened->text.size()),
                runs);
    std::printf("  BuildCharTable + BuildWordTable   %8.2f (CPU %.2f)\n", median(tablesT),
                median(tablesCpu));
    std::printf("  whole-text key counts             %8.2f\n", median(textKeysT));
    std::printf("  typed-text key counts, first      %8.2f (CPU %.2f)\n", median(userFirstT),
                median(userFirstCpu));
    std::printf("  typed-text key counts, again      %8.2f\n", median(userAgainT));
    std::printf("  statistics report (%lld bytes)   %8.2f\n", static_cast<long long>(reportBytes),
                median(reportT));
    return 0;
}
