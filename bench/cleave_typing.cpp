// Benchmark of the typing test's display on a 2,000-character text made of
// the shipped articles, segmented as the open dialog does it, in a text box
// of the test window's size and font (offscreen):
//   1. ColorTestText with short-code hints (one jmzici lookup a word),
//   2. one typed character at the end of the text: judge it and move the
//      cursor; then the box paints the judgements and the mark over the text,
//      shows the cursor and repaints,
//   3. restoring the display from "temp.qx" after a test.
// Each step is timed alone (the logic, wall time), with the box's layout and
// paint (wall time), and by the CPU time of the whole (not stretched by other
// processes).
// Prints the median of each over the runs.
//   bench_cleave_typing <share/cleave folder> <article folder> [runs]
#include "CleaveBench.h"
#include "logic/CleaveState.h"
#include "logic/OpenText.h"
#include "logic/TypingSession.h"
#include "windows/TestOverlays.h"

#include "platform/ChineseUi.h"

#include <QApplication>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextEdit>

#include <cstdio>
#include <vector>

using CleaveBench::median;

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: bench_cleave_typing <share/cleave> <articles> [runs]\n");
        return 2;
    }
    installFontSubstitutions();
    const QString share =
        QFileInfo(QString::fromLocal8Bit(argv[1])).absoluteFilePath() + QLatin1Char('/');
    const int runs = argc > 3 ? std::max(1, atoi(argv[3])) : 21;
    QTemporaryDir tmp;
    qputenv("XDG_DATA_HOME", tmp.filePath(QStringLiteral("xdg")).toUtf8());

    CleaveState state;
    state.appFolder = tmp.filePath(QStringLiteral("app/"));
    QDir().mkpath(state.appFolder);
    state.setSettingsStore(std::make_unique<SettingsStore>(tmp.filePath(QStringLiteral("s.ini"))));
    state.loadSettings();
    QString error;
    if (!state.wordSeg().load(&error)) {
        std::fprintf(stderr, "libwordseg.so: %s\n", qPrintable(error));
        return 1;
    }
    // The program's data: the dictionary and the code database.
    for (const char* f : {"newdata.dat", "newnumber.dat", "qiyi_qx.dat", "jtdb.dat"})
        QFile::link(share + QString::fromLatin1(f), state.appFolder + QString::fromLatin1(f));
    const QString cleaned =
        OpenText::clean(CleaveBench::articleText(QString::fromLocal8Bit(argv[2]), 2600));
    const auto segmented =
        OpenText::segment(cleaned, state.wordSeg(), state.appFolder, true, {}, true, &error);
    if (!segmented) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    auto lookup = state.openCodeLookup(&error);
    if (!lookup) {
        std::fprintf(stderr, "jtdb.dat: %s\n", qPrintable(error));
        return 1;
    }

    // The display as the test window has it.
    QTextEdit display;
    display.setReadOnly(true);
    display.setTextInteractionFlags(Qt::NoTextInteraction);
    display.setFont(chineseKaiFont(18));
    display.document()->setDefaultFont(chineseKaiFont(18));
    display.resize(700, 480);
    display.show();
    TypingSession test(state, *display.document());
    test.setCodeLookup(lookup.get());
    test.showText(segmented->text, segmented->tags, {});
    TestOverlays overlays;
    auto repaint = [&display, &test, &state, &overlays] {
        display.setExtraSelections(overlays.update(test, state.settings, display.document()));
        QTextCursor c(display.document());
        c.setPosition(std::min(test.cursor(), test.length()));
        display.setTextCursor(c);
        display.ensureCursorVisible();
        // The box paints what changed, as on the screen.
        QCoreApplication::processEvents();
    };
    // Paints of the box, to tell that the measured steps really paint.
    struct PaintCounter : QObject {
        int paints = 0;
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::Paint)
                ++paints;
            return false;
        }
    } painted;
    display.viewport()->installEventFilter(&painted);
    repaint();

    // Per step: the logic alone (wall), with the layout and paint (wall), and
    // the CPU time of the whole.
    struct Times {
        std::vector<double> logic, shown, cpu;
        void add(const CleaveBench::Stopwatch& w, double logicMs) {
            logic.push_back(logicMs);
            shown.push_back(w.wallMs());
            cpu.push_back(w.cpuElapsedMs());
        }
        void print(const char* what) const {
            std::printf("%-30s %7.2f %7.2f %7.2f\n", what, median(logic), median(shown),
                        median(cpu));
        }
    } colourT, typeT, restoreT;
    const QString text = display.toPlainText();
    CleaveBench::Stopwatch w;
    for (int r = 0; r < runs; ++r) {
        w.start();
        test.ColorTestText();
        const double logic = w.wallMs();
        repaint();
        colourT.add(w, logic);
    }

    // Typed to the last but one character, then the same character again
    // and again: each time judged at the end of the text.
    test.start();
    for (int i = 0; i + 2 < text.size(); ++i)
        test.type(text.at(i));
    for (int r = 0; r < runs; ++r) {
        const QChar c = r % 2 ? QChar(u'错') : text.at(test.cursor());
        w.start();
        test.type(c);
        const double logic = w.wallMs();
        repaint();
        typeT.add(w, logic);
        test.keyDown(Qt::Key_Left);
        repaint();
    }
    test.end();

    for (int r = 0; r < runs; ++r) {
        w.start();
        test.restoreDisplay();
        const double logic = w.wallMs();
        repaint();
        restoreT.add(w, logic);
    }

    std::printf("text: %lld characters, %d runs, %d paints, medians in ms\n",
                static_cast<long long>(text.size()), runs, painted.paints);
    std::printf("%-30s %7s %7s %7s\n", "", "logic", "shown", "CPU");
    colourT.print("ColorTestText (hints)");
    typeT.print("one character at the end");
    restoreT.print("restore from temp.qx");
    return 0;
}
