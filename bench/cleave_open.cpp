// Benchmark of cleave's open-file path and of the RTF round trip of an
// example, on a 2,000-character text made of the shipped articles:
//   1. read + clean + cap (a UTF-8 file),
//   2. DivideSentence through libwordseg.so (loads the dictionary each call),
//   3. full width, filters (both on), separators,
//   4. ColorPreSplitText with short-code hints (one jmzici lookup a word),
//   5. RTF: write the coloured document and read it back,
// and, for saving an example, the parity tags of every token (beside the same
// lookups made one token at a time, as saving did before).
// Prints the median of each over the runs, wall-clock and CPU time.
//   bench_cleave_open <share/cleave folder> <article folder> [runs]
#include "CleaveBench.h"
#include "logic/CodeLookup.h"
#include "logic/FilterList.h"
#include "logic/OpenText.h"
#include "logic/PreSplit.h"
#include "logic/RtfText.h"
#include "logic/WordSegLibrary.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTextDocument>

#include <cstdio>
#include <vector>

using CleaveBench::median;

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: bench_cleave_open <share/cleave> <articles> [runs]\n");
        return 2;
    }
    const QString share = QString::fromLocal8Bit(argv[1]) + QLatin1Char('/');
    const int runs = argc > 3 ? std::max(1, atoi(argv[3])) : 21;
    QTemporaryDir tmp;
    qputenv("XDG_DATA_HOME", tmp.filePath(QStringLiteral("xdg")).toUtf8());

    // 2,000+ characters of text with line breaks, as a learner's file.
    const QString text = CleaveBench::articleText(QString::fromLocal8Bit(argv[2]), 2600);
    const QString file = tmp.filePath(QStringLiteral("text.txt"));
    {
        QFile f(file);
        f.open(QIODevice::WriteOnly);
        f.write(text.toUtf8());
    }
    WordSegLibrary library;
    QString error;
    if (!library.load(&error)) {
        std::fprintf(stderr, "libwordseg.so: %s\n", qPrintable(error));
        return 1;
    }
    auto lookup = CodeLookup::open(share + QStringLiteral("jtdb.dat"),
                                   [&library](const QString& w) { return library.customCode(w); });
    FilterList filters(share);
    filters.load();
    const QStringList symbols = filters.symbols();

    // Wall-clock and CPU time (of this thread) of every step: on a shared
    // machine the CPU time is what the step itself costs.
    struct Step {
        explicit Step(const char* stepName)
            : name(stepName) {}
        const char* name;
        std::vector<double> wall;
        std::vector<double> cpu;
        void add(const CleaveBench::Stopwatch& w) {
            wall.push_back(w.wallMs());
            cpu.push_back(w.cpuElapsedMs());
        }
    };
    Step read("read + clean + cap"), segment("DivideSentence (library)"),
        normalise("full width, filters, blanks"), colour("ColorPreSplitText (hints)"),
        open("whole open-file path"), save("save: tags of every token"),
        saveSingle("  one lookup a token (before)"), rtf("RTF write + read");
    int characters = 0;
    qsizetype rtfBytes = 0;
    for (int r = 0; r < runs; ++r) {
        CleaveBench::Stopwatch total;
        CleaveBench::Stopwatch t;
        const auto cleaned = OpenText::readCleaned(file, &error);
        read.add(t);
        characters = int(cleaned->size());

        t.start();
        const auto tags = library.divideSentence(share, *cleaned, &error);
        segment.add(t);
        if (!tags) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }

        t.start();
        const auto s = OpenText::normalise(*cleaned, *tags, true, symbols, true);
        const auto separated = PreSplit::insertSeparators(s.text, s.tags);
        normalise.add(t);

        t.start();
        QTextDocument doc;
        doc.setPlainText(separated.text);
        PreSplit::ColorPreSplitText(doc, separated.tags, CleaveSettings{}, lookup.get());
        colour.add(t);
        open.add(total);

        // Saving an example: the tags of every token (GetWordCode per token),
        // with the database as a freshly opened window has it.
        auto fresh =
            CodeLookup::open(share + QStringLiteral("jtdb.dat"),
                             [&library](const QString& w) { return library.customCode(w); });
        t.start();
        const auto saved = PreSplit::tagsForSave(separated.text, *fresh);
        save.add(t);

        // The same lookups one token at a time, as saving did before it
        // looked the text's words up together: the baseline.
        auto single =
            CodeLookup::open(share + QStringLiteral("jtdb.dat"),
                             [&library](const QString& w) { return library.customCode(w); });
        t.start();
        for (const QString& w : separated.text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            if (w.at(0).unicode() < 0x80 && w.at(0).isLetterOrNumber())
                continue;
            if (single->GetWordCode(w).code.isEmpty())
                single->GetWordCode(w.left(1));
        }
        saveSingle.add(t);

        t.start();
        const QByteArray bytes = RtfText::toRtf(doc);
        QTextDocument back;
        RtfText::fromRtf(bytes, back);
        rtf.add(t);
        rtfBytes = bytes.size();
    }
    std::printf("text: %d characters after cleaning (RTF %lld bytes), %d runs, medians in ms\n",
                characters, static_cast<long long>(rtfBytes), runs);
    std::printf("%-30s %8s %8s\n", "", "wall", "CPU");
    for (const Step* step : {&read, &segment, &normalise, &colour, &open, &save, &saveSingle, &rtf})
        std::printf("%-30s %8.2f %8.2f\n", step->name, median(step->wall), median(step->cpu));
    return 0;
}
