// Benchmark of cleave's open-file path and of the RTF round trip of an
// example, on a 2,000-character text made of the shipped articles:
//   1. read + clean + cap (a UTF-8 file),
//   2. DivideSentence through libwordseg.so (loads the dictionary each call),
//   3. full width, filters (both on), separators,
//   4. ColorPreSplitText with short-code hints (one jmzici lookup a word),
//   5. RTF: write the coloured document and read it back,
// and, for saving an example, the parity tags of every token.
// Prints the median of each over the runs.
//   bench_cleave_open <share/cleave folder> <article folder> [runs]
#include "CleaveBench.h"
#include "logic/CodeLookup.h"
#include "logic/FilterList.h"
#include "logic/OpenText.h"
#include "logic/PreSplit.h"
#include "logic/RtfText.h"
#include "logic/WordSegLibrary.h"

#include <QDir>
#include <QElapsedTimer>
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

    std::vector<double> readT, segmentT, normaliseT, colourT, openT, rtfT, saveT;
    int characters = 0;
    qsizetype rtfBytes = 0;
    for (int r = 0; r < runs; ++r) {
        QElapsedTimer total;
        total.start();
        QElapsedTimer t;
        t.start();
        const auto cleaned = OpenText::readCleaned(file, &error);
        readT.push_back(t.nsecsElapsed() / 1e6);
        characters = int(cleaned->size());

        t.restart();
        const auto tags = library.divideSentence(share, *cleaned, &error);
        segmentT.push_back(t.nsecsElapsed() / 1e6);
        if (!tags) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }

        t.restart();
        const auto s = OpenText::normalise(*cleaned, *tags, true, symbols, true);
        const auto separated = PreSplit::insertSeparators(s.text, s.tags);
        normaliseT.push_back(t.nsecsElapsed() / 1e6);

        t.restart();
        QTextDocument doc;
        doc.setPlainText(separated.text);
        PreSplit::ColorPreSplitText(doc, separated.tags, CleaveSettings{}, lookup.get());
        colourT.push_back(t.nsecsElapsed() / 1e6);
        openT.push_back(total.nsecsElapsed() / 1e6);

        // Saving an example: the tags of every token (GetWordCode per token),
        // with the database as a freshly opened window has it.
        auto fresh =
            CodeLookup::open(share + QStringLiteral("jtdb.dat"),
                             [&library](const QString& w) { return library.customCode(w); });
        t.restart();
        const auto saved = PreSplit::tagsForSave(separated.text, *fresh);
        saveT.push_back(t.nsecsElapsed() / 1e6);

        t.restart();
        const QByteArray rtf = RtfText::toRtf(doc);
        QTextDocument back;
        RtfText::fromRtf(rtf, back);
        rtfT.push_back(t.nsecsElapsed() / 1e6);
        rtfBytes = rtf.size();
    }
    std::printf("text: %d characters after cleaning, %d runs, medians in ms\n", characters, runs);
    std::printf("read + clean + cap:          %7.2f\n", median(readT));
    std::printf("DivideSentence (library):    %7.2f\n", median(segmentT));
    std::printf("full width, filters, blanks: %7.2f\n", median(normaliseT));
    std::printf("ColorPreSplitText (hints):   %7.2f\n", median(colourT));
    std::printf("whole open-file path:        %7.2f\n", median(openT));
    std::printf("save: tags of every token:   %7.2f\n", median(saveT));
    std::printf("RTF write + read (%lld bytes): %7.2f\n", static_cast<long long>(rtfBytes),
                median(rtfT));
    return 0;
}
