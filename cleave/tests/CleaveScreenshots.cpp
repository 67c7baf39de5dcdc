// Development tool: renders every cleave window offscreen (or on $DISPLAY with
// QT_QPA_PLATFORM=xcb) into PNG files for a visual check, with the shipped data
// and a sample text or the given text file; the saved example (example.sav and
// example.ext) is left in the output folder.
//   cleave_screenshots <output folder> [text file]
#include "cleave_test_paths.h"
#include "logic/CleavePictures.h"
#include "logic/Statistics.h"
#include "logic/TypingSession.h"
#include "windows/AddWordDialog.h"
#include "windows/AddWordDialogNames.h"
#include "windows/CleaveAboutBox.h"
#include "windows/CleaveContext.h"
#include "windows/CleaveMainWindow.h"
#include "windows/CustomWordListDialog.h"
#include "windows/DetailedStatisticsDialog.h"
#include "windows/FilterListWindow.h"
#include "windows/FilterListWindowNames.h"
#include "windows/KeyCountsDialog.h"
#include "windows/OpenTextWindow.h"
#include "windows/OptionsWindow.h"
#include "windows/PreSplitWindow.h"
#include "windows/TestResultDialog.h"
#include "windows/TypingWindow.h"
#include "windows/TypingWindowNames.h"

#include "platform/ChineseUi.h"
#include "platform/DataFolders.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTimer>

#include <cstdio>

namespace {

// Grabs the widget's current rendering and writes it to `file`, in the image format QPixmap::save
// picks from the suffix. It then prints the path on standard output, so each screenshot made is
// listed as it is written.
void save(QWidget& w, const QString& file) {
    w.grab().save(file);
    std::printf("%s\n", qPrintable(file));
}

// Sample text used when no text file is given. It holds Chinese characters, full-width
// punctuation, Latin letters and digits. It is written out as bytes of the source's string
// literal, and the file is then read back through the program's normal text opening.
const char kSample[] =
    "春天来了，校园里的桃花开得正艳。我们每天早上在操场上跑步，然后回到教室读书。"
    "老师说，学习输入法要循序渐进：先记住笔形，再练习单字和词组，最后才能又快又准地打出整篇文章。"
    "今天我们用Tessel输入法练习了100个常用词，大家都觉得很有意思！";

} // namespace

int main(int argc, char* argv[]) {
    // The QApplication must exist before any widget is built. The Chinese UI is installed on it
    // before the first window is made.
    QApplication app(argc, argv);
    installChineseUi(app);
    // Without an output folder, the usage line goes to stderr and the tool ends with exit code 2.
    if (argc < 2) {
        std::fprintf(stderr, "usage: cleave_screenshots <output folder> [text file]\n");
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    // mkpath creates the output folder together with any missing parents, and does nothing if it
    // already exists.
    QDir().mkpath(out);
    // The seeded data, settings file, XDG data, sample text and word list all live in this
    // temporary folder. It is removed when `folder` is destroyed at the end of main, after every
    // window declared later.
    QTemporaryDir folder;
    const QString appFolder = folder.path() + QStringLiteral("/app/");
    // appFolder ends in "/" because the program appends file names straight onto state.appFolder.
    DataFolders::seed(QStringLiteral(CLEAVE_DATA_DIR), appFolder);
    // Points the XDG data folder inside the temporary folder, so anything read or written there is
    // kept apart from the user's own data.
    qputenv("XDG_DATA_HOME", folder.filePath(QStringLiteral("xdg")).toUtf8());

    CleaveContext context;
    context.state.appFolder = appFolder;
    // Settings go to an ini file in the temporary folder, not to the user's settings.
    context.state.setSettingsStore(
        std::make_unique<SettingsStore>(folder.filePath(QStringLiteral("Cleave06.ini"))));
    // Scripted dialogs do not wait for a user, and the modal runner returns 0 without running the
    // dialog. As a result no step of this tool blocks on input.
    context.dialogs().setScripted(true);
    context.setModalRunner([](QDialog&) { return 0; });

    // Each window is loaded and shown before it is grabbed, so the picture has its filled-in,
    // laid-out state.
    CleaveMainWindow main(context);
    main.load();
    main.show();
    save(main, out + QStringLiteral("/frmMain.png"));
    CleaveAboutBox about(&main);
    about.show();
    save(about, out + QStringLiteral("/frmAbout.png"));

    // This first PreSplit screenshot is taken before any text is opened, showing the empty window.
    PreSplitWindow preSplit(context, &main);
    preSplit.load();
    preSplit.show();
    save(preSplit, out + QStringLiteral("/frmPreSplit-empty.png"));

    // An empty or missing second argument falls back to kSample, written as sample.txt in the
    // temporary folder.
    QString sample = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    if (sample.isEmpty()) {
        sample = folder.filePath(QStringLiteral("sample.txt"));
        QFile f(sample);
        f.open(QIODevice::WriteOnly);
        f.write(kSample);
    }
    // The open window is a child of preSplit. The next preSplit screenshot is taken only after
    // openFile has run on the selected file.
    OpenTextWindow open(context, &preSplit);
    open.show();
    open.selectFile(sample);
    save(open, out + QStringLiteral("/frmOpenFile.png"));
    open.openFile();
    save(preSplit, out + QStringLiteral("/frmPreSplit-split.png"));
    // toggleModify is called twice so the window is back in its former mode before the example is
    // saved.
    preSplit.toggleModify();
    save(preSplit, out + QStringLiteral("/frmPreSplit-modify.png"));
    preSplit.toggleModify();
    // Saves example.sav into the output folder; its companion example.ext lands next to it.
    preSplit.saveTo(out + QStringLiteral("/example.sav"));
    save(preSplit, out + QStringLiteral("/frmPreSplit-saved.png"));
    // The same window at 1200×800 shows how its layout stretches.
    preSplit.resize(1200, 800);
    save(preSplit, out + QStringLiteral("/frmPreSplit-large.png"));

    // The typing test: the text shown, then a test with a few characters
    // typed (one of them wrong) and the mark moved back onto the wrong one.
    TypingWindow test(context, &main);
    // This TypingWindow screenshot is taken before any text is loaded.
    test.load();
    test.show();
    save(test, out + QStringLiteral("/frmFcTest-empty.png"));
    // A second open window, never shown and a child of the typing window, loads the same text into
    // the test.
    OpenTextWindow openForTest(context, &test);
    openForTest.selectFile(sample);
    openForTest.openFile();
    save(test, out + QStringLiteral("/frmFcTest-text.png"));
    // Starts the test before typing, so the input line is live when text is inserted.
    test.findChild<QPushButton*>(TypingWindowNames::CmdStartTest)->click();
    auto* input = test.findChild<QLineEdit*>(TypingWindowNames::tmpText);
    const QString shown = test.findChild<QTextEdit*>(TypingWindowNames::mainText)->toPlainText();
    // Inserts ten characters: the first five of the shown text, a wrong one in place of the sixth,
    // then the seventh to tenth. Five backspaces later, the end has reached back to the sixth
    // position, the wrong one.
    input->insert(shown.left(5) + QStringLiteral("错") + shown.mid(6, 4));
    QKeyEvent back(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
    // sendEvent delivers each key press synchronously and does not take the event, so the one
    // QKeyEvent can be sent five times.
    for (int i = 0; i < 5; ++i)
        QApplication::sendEvent(input, &back);
    QKeyEvent hint(QEvent::KeyPress, Qt::Key_F2, Qt::NoModifier);
    // F2 is also sent synchronously, so its effect is in the grab that follows.
    QApplication::sendEvent(input, &hint);
    save(test, out + QStringLiteral("/frmFcTest-typing.png"));
    // Ends the test before the result dialog is built.
    test.test().end();
    TestResultDialog result(context, {}, &test);
    result.show();
    save(result, out + QStringLiteral("/DlgResult.png"));
    // The result dialog is closed once its screenshot is taken.
    result.close();

    // The detailed statistics, both key counts and the custom-word dialogs.
    {
        // The lookup lives only in this block and is released right after the text statistics are
        // built into context.state. That happens before the statistics dialogs below are created.
        const auto lookup = context.state.openCodeLookup();
        Statistics::buildTextStatistics(context.state, lookup.get());
    }
    DetailedStatisticsDialog more(context, &test);
    more.show();
    save(more, out + QStringLiteral("/DlgMoreInfo.png"));
    // Both key-count kinds are shown, the whole text and the typed text, each as a child of the
    // statistics dialog.
    KeyCountsDialog keys(context, KeyCountsDialog::Kind::WholeText, &more);
    keys.show();
    save(keys, out + QStringLiteral("/DlgKeys.png"));
    KeyCountsDialog userKeys(context, KeyCountsDialog::Kind::TypedText, &more);
    userKeys.show();
    save(userKeys, out + QStringLiteral("/DlgUserKeys.png"));
    AddWordDialog addWord(context, &test);
    addWord.show();
    save(addWord, out + QStringLiteral("/DlgAddWord-empty.png"));
    // The test writes its word list to the temporary folder, and the add-word dialog then loads
    // that file before its second screenshot.
    const QString wordList = folder.path() + QStringLiteral("/words.fcr");
    test.test().saveWordList(wordList, nullptr);
    addWord.loadWordList(wordList);
    addWord.findChild<QLineEdit*>(AddWordDialogNames::txtWord)->setText(QStringLiteral("桃花"));
    save(addWord, out + QStringLiteral("/DlgAddWord-list.png"));
    // Unknown words are stored as one string, each word followed by a space, and are set before
    // the custom-word dialog is built.
    context.state.unknownWords = QStringLiteral("桃花开 循序渐进地 ");
    CustomWordListDialog zdy(context, &test);
    zdy.show();
    save(zdy, out + QStringLiteral("/dlgZdyWordList.png"));
    QString exchange = QStringLiteral("桃花开");
    CustomWordCodeDialog zdyCode(exchange, &zdy);
    zdyCode.show();
    save(zdyCode, out + QStringLiteral("/dlgZdyCode.png"));

    // Settings are loaded before the options window is built, so it starts from the stored values.
    context.state.loadSettings();
    OptionsWindow options(context, {}, &main);
    options.show();
    save(options, out + QStringLiteral("/frmOptions.png"));
    FilterListWindow filters(context, &options);
    filters.show();
    // Selects the third row only if the list widget is found; otherwise the screenshot is taken
    // without a selection.
    if (auto* list = filters.findChild<QListWidget*>(FilterListWindowNames::listofFilters))
        list->setCurrentRow(2);
    save(filters, out + QStringLiteral("/frmDefFilter.png"));

    // A real message box, to see its Chinese buttons.
    QMessageBox box(QMessageBox::Question, CleaveContext::caption(),
                    CleaveMainWindow::exitQuestion(), QMessageBox::Yes | QMessageBox::No, &main);
    // Uses the same caption and exit question as the main window.
    box.show();
    save(box, out + QStringLiteral("/exit-question.png"));
    // Queues Yes as the answer to the next scripted question, ahead of closing the filter window.
    context.dialogs().setNextAnswer(QMessageBox::Yes);
    filters.close();
    // main returns without app.exec(): no event loop runs, and every picture comes from grab.
    // Windows are then destroyed in reverse order of declaration.
    return 0;
}
