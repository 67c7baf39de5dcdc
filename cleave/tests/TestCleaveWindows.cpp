/*
 * Drives the program's windows through their child widgets, found by object name, and checks what
 * each one shows, enables, asks and writes. Every slot builds its own windows on the shared
 * m_context between setUpWindows and tearDownWindows. Opened modal forms appear by object name in
 * m_modal, and m_onModal, when set, is handed the dialog to act on. Messages, queued answers and
 * chosen paths go through dialogs(). The pre-split tests follow the window's order of use: load,
 * open a file through the open dialog, then modify, undo, reset and save, with later checks
 * resting on the state earlier steps left.
 */
#include "CleaveWindowTest.h"
#include "logic/PreSplit.h"
#include "logic/RtfText.h"
#include "windows/CleaveAboutBox.h"
#include "windows/CleaveMainWindow.h"
#include "windows/FilterListWindow.h"
#include "windows/FilterListWindowNames.h"
#include "windows/OpenTextWindow.h"
#include "windows/OpenTextWindowNames.h"
#include "windows/OptionsWindow.h"
#include "windows/PreSplitWindow.h"
#include "windows/PreSplitWindowNames.h"

#include "platform/ChineseUi.h"
#include "platform/GbkText.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTextEdit>

using namespace CleaveTestSupport;

namespace {

// Caption expected on the exit question, which differs from the caption of the
// missing-input-method warning.
const QString kCaption = QStringLiteral("提示信息");

// The pre-split window's text and the buttons that change with it.
struct PreSplitControls {
    // Each pointer comes from a child lookup and is null when no widget of that name and type
    // exists.
    QTextEdit* txtMain;
    QPushButton* modify;
    QPushButton* undo;
    QPushButton* reset;
    QPushButton* save;

    // Holds raw pointers into the window, so the window must outlive this struct.
    explicit PreSplitControls(QWidget& w)
        : txtMain(child<QTextEdit>(&w, PreSplitWindowNames::txtMain))
        , modify(child<QPushButton>(&w, PreSplitWindowNames::cmdModify))
        , undo(child<QPushButton>(&w, PreSplitWindowNames::cmdUndo))
        , reset(child<QPushButton>(&w, PreSplitWindowNames::cmdReset))
        , save(child<QPushButton>(&w, PreSplitWindowNames::cmdSave)) {}
    // Must hold before the pointers are unpacked, or a missing control would be dereferenced as
    // null.
    bool complete() const { return txtMain && modify && undo && reset && save; }
};

} // namespace

class TestCleaveWindows : public CleaveWindowTest {
    Q_OBJECT

private:
    // A pre-split window loaded as the main window opens it.
    std::unique_ptr<PreSplitWindow> loadedPreSplit() {
        // A failed load() yields null, which every caller checks with QVERIFY before using the
        // window.
        auto window = std::make_unique<PreSplitWindow>(*m_context);
        if (!window->load())
            return nullptr;
        return window;
    }

    // Opens a file through the open dialog into the loaded pre-split window.
    void openThroughDialog(PreSplitWindow& window, const QString& path, bool alpha = true) {
        // The handler captures path and alpha by reference, and they live only for this call, so
        // it is cleared again before returning.
        m_onModal = [&](QDialog& d) {
            auto* open = qobject_cast<OpenTextWindow*>(&d);
            QVERIFY(open);
            // Unchecking chkAlpha keeps letters in the opened text; the correction test relies on
            // this to find abc in the split.
            if (!alpha)
                child<QCheckBox>(open, OpenTextWindowNames::chkAlpha)->setChecked(false);
            open->selectFile(path);
            // selectFile reads and checks the file; a refused file leaves nothing chosen and
            // openFile would only warn.
            QVERIFY(open->fileChosen());
            open->openFile();
        };
        // The click opens the open dialog as a modal, and the handler above acts on it during this
        // call.
        child<QPushButton>(&window, PreSplitWindowNames::cmdFile)->click();
        m_onModal = nullptr;
    }

private Q_SLOTS:
    // Runs once before all slots, so every window in this class renders with the same substituted
    // fonts.
    void initTestCase() { installFontSubstitutions(); }

    // Paired with cleanup, so each slot starts from freshly set up windows and context.
    void init() { setUpWindows(); }
    void cleanup() { tearDownWindows(); }

    // After load() the only message expected is the missing-input-method warning, which the
    // program shows and then runs on.
    void theMainWindowHasItsControlsAndMenus() {
        CleaveMainWindow window(*m_context);
        QVERIFY(window.load());
        QCOMPARE(window.windowTitle(), QStringLiteral("Tessel输入法第四版分词教学系统"));
        const QStringList captions{QStringLiteral("分词测试"), QStringLiteral("分词结果处理"),
                                   QStringLiteral("帮助信息"), QStringLiteral("退出系统")};
        // Image names count from 0 and label names from 1, so Image1_0 pairs with Label1 and
        // Image1_3 with Label4.
        for (int i = 0; i < 4; ++i) {
            QVERIFY(child<QLabel>(&window, QStringLiteral("Image1_%1").arg(i)));
            auto* label = child<QLabel>(&window, QStringLiteral("Label%1").arg(i + 1));
            QVERIFY(label);
            QCOMPARE(label->text(), captions[i]);
        }
        // The status bar is looked up under the name PreSplitWindowNames holds, but on the main
        // window.
        QVERIFY(child<QWidget>(&window, PreSplitWindowNames::StatusBar1));
        const QStringList actions{QStringLiteral("mnuSplit"),     QStringLiteral("mnuFcTest"),
                                  QStringLiteral("mnuPreSplit"),  QStringLiteral("mnuHelp"),
                                  QStringLiteral("mnuHelpTopic"), QStringLiteral("mnuAbout"),
                                  QStringLiteral("mnuExit")};
        for (const QString& name : actions)
            QVERIFY2(child<QAction>(&window, name), qPrintable(name));
        QVERIFY(!child<QAction>(&window, QStringLiteral("mnuFcTest"))->icon().isNull());
        // Without the input method: the warning, then the program runs on.
        QCOMPARE(messageTexts(), QStringList{QStringLiteral("本计算机未安装Tessel输入法第四版，\n"
                                                            "本软件大部分功能无法正常使用！")});
        // This warning uses a different caption from kCaption, which the exit question carries.
        QCOMPARE(dialogs().messages()[0].caption, QStringLiteral("Tessel输入法第四版"));
    }

    // Every menu and entry has an access key, as tessel's menus do: the
    // keyboard alone opens the typing test and reaches the exit question.
    void theMenusHaveAccessKeys() {
        CleaveMainWindow window(*m_context);
        QVERIFY(window.load());
        const QList<std::pair<QString, QString>> captions{
            {QStringLiteral("mnuSplit"), QStringLiteral("分词训练(&S)")},
            {QStringLiteral("mnuFcTest"), QStringLiteral("分词测试(&T)")},
            {QStringLiteral("mnuPreSplit"), QStringLiteral("分词结果处理(&P)")},
            {QStringLiteral("mnuHelp"), QStringLiteral("帮助(&H)")},
            {QStringLiteral("mnuHelpTopic"), QStringLiteral("帮助主题(&C)")},
            {QStringLiteral("mnuAbout"), QStringLiteral("关于(&A)...")},
            {QStringLiteral("mnuExit"), QStringLiteral("退出(&X)")}};
        // The & in each caption marks its access key: Alt+S opens mnuSplit, and T inside it
        // triggers mnuFcTest.
        for (const auto& [name, caption] : captions)
            QCOMPARE(child<QAction>(&window, name)->text(), caption);

        window.show();
        // Key clicks reach the menus only once the window is active, so the test waits for that
        // first.
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // Clears the load warning, so the comparison further down sees only the exit question.
        dialogs().clearMessages();
        QTest::keyClick(&window, Qt::Key_S, Qt::AltModifier);
        auto* split = child<QMenu>(&window, QStringLiteral("mnuSplit"));
        // The menu opens after the key event is handled, so QTRY_VERIFY polls until it becomes
        // visible.
        QTRY_VERIFY(split->isVisible());
        QTest::keyClick(split, Qt::Key_T);
        QCOMPARE(m_modal, QStringList{QStringLiteral("frmFcTest")});
        // Answering No to the exit question means the window must still be visible afterwards.
        dialogs().setNextAnswer(QMessageBox::No);
        QTest::keyClick(&window, Qt::Key_X, Qt::AltModifier);
        QCOMPARE(messageTexts(),
                 QStringList{QStringLiteral("确定要退出Tessel输入法第四版分词教学系统？")});
        QVERIFY(window.isVisible());
    }

    void theMainWindowOpensItsWindows() {
        CleaveMainWindow window(*m_context);
        QVERIFY(window.load());
        dialogs().clearMessages();
        child<QAction>(&window, QStringLiteral("mnuPreSplit"))->trigger();
        child<QAction>(&window, QStringLiteral("mnuAbout"))->trigger();
        // Each trigger appends the opened form's object name to m_modal, in trigger order.
        QCOMPARE(m_modal, (QStringList{QStringLiteral("frmPreSplit"), QStringLiteral("frmAbout")}));
        // Opening the pre-split form sets preSplitMode, and opening the typing test clears it
        // again.
        QVERIFY(m_context->state.preSplitMode);
        child<QAction>(&window, QStringLiteral("mnuFcTest"))->trigger();
        QCOMPARE(m_modal.last(), QStringLiteral("frmFcTest"));
        QVERIFY(!m_context->state.preSplitMode);
        window.show();
        // Clicking Label1 opens a fourth modal form, just as the menu entries do, and raises no
        // message.
        QTest::mouseClick(child<QLabel>(&window, QStringLiteral("Label1")), Qt::LeftButton);
        QCOMPARE(m_modal.size(), 4);
        QVERIFY(messageTexts().isEmpty());
        // Help: the book is not in this data folder.
        dialogs().clearMessages();
        // No help file exists in this data folder, so the help entry only warns.
        child<QAction>(&window, QStringLiteral("mnuHelpTopic"))->trigger();
        QCOMPARE(messageTexts(), QStringList{QStringLiteral("帮助文件不存在或已损坏！")});
        CleaveAboutBox about;
        QCOMPARE(about.windowTitle(), QStringLiteral("关于Tessel输入法第四版分词教学系统"));
        QCOMPARE(child<QPushButton>(&about, QStringLiteral("Command1"))->text(),
                 QStringLiteral("确 定"));
        // Only the first two info lines are pinned down here.
        QCOMPARE(CleaveAboutBox::infoLines().mid(0, 2),
                 (QStringList{QStringLiteral("Tessel输入法第四版分词教学系统"),
                              QStringLiteral("for  简体  Linux 桌面 (Qt 6)")}));
    }

    void exitAsksAndDeletesOnlyItsOwnPictures() {
        // A picture whose name is not one of the program's own, which exit must leave in place.
        writeFile(app(QStringLiteral("photo.jpg")), "a learner's own picture");
        CleaveMainWindow window(*m_context);
        QVERIFY(window.load());
        window.show();
        dialogs().clearMessages();
        dialogs().setNextAnswer(QMessageBox::No);
        child<QAction>(&window, QStringLiteral("mnuExit"))->trigger();
        QVERIFY(window.isVisible());
        QCOMPARE(messageTexts(),
                 QStringList{QStringLiteral("确定要退出Tessel输入法第四版分词教学系统？")});
        QCOMPARE(dialogs().messages()[0].caption, kCaption);
        // The program's pictures are confirmed present before exit, so their absence afterwards
        // comes from confirming exit.
        QVERIFY(CleavePictures::complete(m_context->state.appFolder));
        dialogs().setNextAnswer(QMessageBox::Yes);
        // close() goes through the same question, and this time Yes lets it close and delete the
        // pictures.
        QVERIFY(window.close());
        // 101.jpg to 103.jpg are removed, while photo.jpg must survive.
        for (int id = 101; id <= 103; ++id)
            QVERIFY(!QFile::exists(app(QStringLiteral("%1.jpg").arg(id))));
        QVERIFY(QFile::exists(app(QStringLiteral("photo.jpg"))));
    }

    void aMissingPictureEndsThePreSplitWindow() {
        // Removing the picture before load() is not enough, because load() writes the pictures
        // again; the removal after load() is the one the window sees.
        QFile::remove(app(QStringLiteral("103.jpg")));
        CleaveMainWindow window(*m_context);
        // load() unpacks again; remove after it.
        QVERIFY(window.load());
        QFile::remove(app(QStringLiteral("103.jpg")));
        dialogs().clearMessages();
        child<QAction>(&window, QStringLiteral("mnuPreSplit"))->trigger();
        QCOMPARE(messageTexts(),
                 QStringList{QStringLiteral("背景图片文件不完整，请重新启动程序！")});
        // Instead of opening, the window ends once with 1, and no modal form is recorded.
        QCOMPARE(m_ends, std::vector<int>{1});
        QVERIFY(m_modal.isEmpty());
    }

    void theOpenDialogChecksLengthAndReadability() {
        auto preSplit = loadedPreSplit();
        QVERIFY(preSplit);
        OpenTextWindow dialog(*m_context);
        CHILD(QPlainTextEdit, box, &dialog, "txtFileContent");
        CHILD(QCheckBox, filter, &dialog, "chkUseFilter");
        CHILD(QCheckBox, alpha, &dialog, "chkAlpha");
        CHILD(QCheckBox, userDef, &dialog, "chkUserDefMb");
        QVERIFY(filter->isChecked() && alpha->isChecked());
        // The user-defined table box starts unchecked and disabled.
        QVERIFY(!userDef->isChecked() && !userDef->isEnabled());
        QVERIFY(child<QWidget>(&dialog, OpenTextWindowNames::prgBar));

        // openFile with nothing chosen only warns.
        dialog.openFile();
        QCOMPARE(messageTexts(), QStringList{QStringLiteral("请先选择文件再打开！")});
        dialogs().clearMessages();

        // nineteen holds 19 characters: with them alone the file is refused, and adding one more
        // (20) passes, so 20 characters is the least accepted.
        const QString nineteen = QStringLiteral("一二三四五六七八九十甲乙丙丁戊己庚辛壬");
        dialog.selectFile(
            writeText(QStringLiteral("19.txt"), (nineteen + QStringLiteral(" \r\n")).toUtf8()));
        QCOMPARE(messageTexts(),
                 QStringList{QStringLiteral("此文件中的汉字太少，不适于进行分词测试！")});
        // A refused file is neither chosen nor shown in the preview box.
        QVERIFY(!dialog.fileChosen());
        QVERIFY(box->toPlainText().isEmpty());
        dialogs().clearMessages();

        // The same check accepts GBK bytes here after the UTF-8 file above, so both encodings are
        // read.
        dialog.selectFile(
            writeText(QStringLiteral("20.txt"), *GbkText::encode(nineteen + QStringLiteral("癸"))));
        QVERIFY(messageTexts().isEmpty());
        QVERIFY(dialog.fileChosen());
        QCOMPARE(box->toPlainText(), nineteen + QStringLiteral("癸"));

        // A folder and a binary file: a clear message, nothing chosen changes.
        dialog.selectFile(m_root->path());
        // 300 zero bytes are refused as binary data.
        QByteArray binary(300, '\0');
        dialog.selectFile(writeText(QStringLiteral("b.txt"), binary));
        QCOMPARE(messageTexts().size(), 2);
        QVERIFY(messageTexts()[0].endsWith(QStringLiteral("这是一个文件夹，不是文本文件。")));
        QVERIFY(messageTexts()[1].endsWith(QStringLiteral("这不是文本文件（含有二进制数据）。")));
        // Both refusals leave 20.txt, chosen earlier, still chosen.
        QVERIFY(dialog.fileChosen());
    }

    void anOpenedTextIsShownSplitAndColoured_data() {
        QTest::addColumn<QByteArray>("bytes");
        const QString text = QStringLiteral("我们是学生。我们是学生。我们是学生。我们是学生。");
        // text.left(12) is two full sentences of six characters each, so the line break falls
        // between sentences; the GBK row uses CRLF instead of LF.
        QTest::newRow("utf-8, unix lines")
            << (text.left(12) + QStringLiteral("\n") + text.mid(12)).toUtf8();
        QTest::newRow("gbk, crlf")
            << *GbkText::encode(text.left(12) + QStringLiteral("\r\n") + text.mid(12));
    }

    void anOpenedTextIsShownSplitAndColoured() {
        QFETCH(QByteArray, bytes);
        auto window = loadedPreSplit();
        QVERIFY(window);
        const PreSplitControls controls(*window);
        QVERIFY(controls.complete());
        auto [txtMain, modify, undo, reset, save] = controls;
        // Before any file opens, all four buttons are disabled and the text box is hidden.
        QVERIFY(!modify->isEnabled() && !undo->isEnabled() && !save->isEnabled() &&
                !reset->isEnabled());
        QVERIFY(!txtMain->isVisibleTo(window.get()));

        openThroughDialog(*window, writeText(QStringLiteral("t.txt"), bytes));
        QVERIFY(messageTexts().isEmpty());
        QCOMPARE(m_modal, QStringList{QStringLiteral("frmOpenFile")});
        QVERIFY(txtMain->isVisibleTo(window.get()));
        const QString once = QStringLiteral("我们 是 学生 。");
        // The line break is gone: all four sentences form one line, split into words by single
        // blanks.
        QCOMPARE(txtMain->toPlainText(), QStringList(4, once).join(QLatin1Char(' ')));
        QCOMPARE(m_context->state.preSplitOriginal, txtMain->toPlainText());
        QVERIFY(modify->isEnabled() && undo->isEnabled() && save->isEnabled());
        // reset stays disabled until the text is edited.
        QVERIFY(!reset->isEnabled());
        QCOMPARE(modify->text(), QStringLiteral("修    改"));
        QVERIFY(txtMain->isReadOnly());
        QTextCursor at(txtMain->document());
        // charFormat() gives the format of the character before the cursor, so position 4 in "我们
        // 是" reads 是 at index 3.
        at.setPosition(4); // 是
        QCOMPARE(at.charFormat().foreground().color(), QColor(0, 0, 255));
    }

    void theSplitIsCorrectedAndSavedAsAnExample() {
        auto window = loadedPreSplit();
        QVERIFY(window);
        const PreSplitControls controls(*window);
        QVERIFY(controls.complete());
        auto [txtMain, modify, undo, reset, save] = controls;
        openThroughDialog(
            *window,
            writeText(QStringLiteral("t.txt"),
                      QStringLiteral("我们是学生。他们是老师，abc。大家都爱学习。").toUtf8()),
            false);
        const QString original = txtMain->toPlainText();
        QVERIFY(original.startsWith(QStringLiteral("我们 是 学生 。")));
        // Letters are kept because chkAlpha was unchecked, and abc is set off from the punctuation
        // by blanks.
        QVERIFY(original.contains(QStringLiteral("， abc 。")));

        // 修    改 unlocks; an edit enables 保存结果 and 还    原.
        modify->click();
        QCOMPARE(modify->text(), QStringLiteral("修 改 中"));
        QVERIFY(!txtMain->isReadOnly());
        // Disabled by hand, so the check below proves the edit turned it on again.
        save->setEnabled(false);
        QTextCursor c(txtMain->document());
        // Position 2 is the blank after 我们, and deleting it joins 我们是.
        c.setPosition(2);
        c.deleteChar(); // 我们是 …
        txtMain->setTextCursor(c);
        QVERIFY(save->isEnabled() && reset->isEnabled());
        // undo returns the text to the original split.
        undo->click();
        QCOMPARE(txtMain->toPlainText(), original);
        c.setPosition(2);
        c.deleteChar();
        // reset also returns it to the original split after a second edit.
        reset->click();
        QCOMPARE(txtMain->toPlainText(), original);
        // A second click on modify locks the text again.
        modify->click();
        QVERIFY(txtMain->isReadOnly());

        // Saving: the text without blanks, the parity tags, RTF and companion.
        const QString folder = m_root->filePath(QStringLiteral("save"));
        QDir().mkpath(folder);
        // The save dialog answers with a path without extension; the window writes 例文.sav and
        // 例文.ext beside it.
        dialogs().setNextAnswer(folder + QStringLiteral("/例文"));
        save->click();
        const QString example = folder + QStringLiteral("/例文.sav");
        QVERIFY2(QFile::exists(example), qPrintable(messageTexts().join(QLatin1Char('|'))));
        const QString text = QString(original).remove(QLatin1Char(' '));
        // After saving, the display drops every blank.
        QCOMPARE(txtMain->toPlainText(), text);
        const QString tags = m_context->state.textTags;
        // Tags hold one digit per character, with words alternating 0 and 1, symbols 2 and letters
        // 4: 我们 是 学生 。 gives 001002, and ，abc。 gives 24442.
        QVERIFY(tags.startsWith(QStringLiteral("001002")));
        QVERIFY(tags.contains(QStringLiteral("24442")));
        // The .ext file holds the tags in double quotes, followed by CRLF.
        QCOMPARE(readFile(folder + QStringLiteral("/例文.ext")),
                 QByteArray("\"") + tags.toLatin1() + "\"\r\n");
        QTextDocument back;
        QVERIFY(RtfText::load(example, back));
        QCOMPARE(back.toPlainText(), text);
        // After a save all four buttons stay off.
        for (QPushButton* b : {modify, undo, reset, save})
            QVERIFY(!b->isEnabled());

        // Cancelling the save dialog changes nothing.
        dialogs().clearMessages();
        // No path is queued this time, so save() writes nothing and shows no message.
        window->save();
        QVERIFY(messageTexts().isEmpty());
    }

    void optionsRefuseDuplicateColoursAndShortLimits() {
        m_context->state.loadSettings();
        int redraws = 0;
        // The callback counts how often OK asks for a redraw.
        OptionsWindow options(*m_context, [&redraws] { ++redraws; });
        CHILD(QPushButton, alt2, &options, "cmdSetColor2");
        for (const char* name :
             {"cmdSetColor1", "cmdSetRightColor", "cmdSetErrorColor", "cmdSetSymColor",
              "cmdSetAlphaColor", "cmdResetColor", "ckNeedFc", "ckAutoOpenIme", "ckJmTips",
              "opNoLimitTime", "cmdDefineFilter", "cmdOK", "cmdCancel"})
            QVERIFY2(child<QWidget>(&options, QString::fromLatin1(name)), name);
        CHILD(QRadioButton, limit, &options, "opLimitTime");
        CHILD(QLineEdit, minutes, &options, "txtLimitTime");
        QVERIFY(!minutes->isEnabled());
        // The time limit is off by default, with 5 minutes preset.
        QCOMPARE(minutes->text(), QStringLiteral("5"));

        // Green is already used for another colour, so choosing it for cmdSetColor2 is refused and
        // the button keeps blue.
        dialogs().setNextAnswer(QColor(0, 255, 0)); // 正确文字颜色's colour
        alt2->click();
        QCOMPARE(messageTexts(),
                 QStringList{QStringLiteral("所选颜色与已使用的颜色相同，请使用其它颜色！")});
        QCOMPARE(alt2->property("colour").value<QColor>(), QColor(0, 0, 255));
        // No colour is queued, so the second click adds no message.
        alt2->click(); // cancelled: nothing changes
        QCOMPARE(messageTexts().size(), 1);

        limit->setChecked(true);
        QVERIFY(minutes->isEnabled());
        minutes->clear();
        minutes->setFocus();
        // Only digits are accepted, so typing 4x leaves 4.
        QTest::keyClicks(minutes, QStringLiteral("4x"));
        QCOMPARE(minutes->text(), QStringLiteral("4"));
        dialogs().clearMessages();
        options.show();
        child<QPushButton>(&options, QStringLiteral("cmdOK"))->click();
        // 4 lies below the 5 to 99 range, so OK warns, keeps the window open and leaves the stored
        // 5.
        QCOMPARE(messageTexts(),
                 QStringList{QStringLiteral("输入的限制时间为(5～99)分钟，请重新输入！")});
        QVERIFY(options.isVisible());
        QCOMPARE(m_context->state.settingsStore().text(SettingKeys::LimitMinutes),
                 QStringLiteral("5"));
        minutes->clear();
        // Typing 995 ends as 99, the upper bound, which OK then accepts and stores.
        QTest::keyClicks(minutes, QStringLiteral("995"));
        QCOMPARE(minutes->text(), QStringLiteral("99"));
        child<QPushButton>(&options, QStringLiteral("cmdOK"))->click();
        QVERIFY(!options.isVisible());
        QCOMPARE(m_context->state.settings.LimitMinutes, 99);
        // The refused choice set the colours-changed mark: both 确定 redraw.
        QCOMPARE(redraws, 2);
    }

    void theFilterWindowAddsDeletesAndCancels() {
        const QString filterFile = app(QStringLiteral("filter.dat"));
        // One GBK entry, the symbol padded with blanks before its description and ending in CRLF.
        writeFile(filterFile, *GbkText::encode(QStringLiteral("《      左书名号\r\n")));
        const QByteArray before = readFile(filterFile);
        {
            FilterListWindow window(*m_context);
            CHILD(QLineEdit, symbol, &window, "txtSymbol");
            CHILD(QLineEdit, description, &window, "txtSymbolSpe");
            CHILD(QListWidget, list, &window, "listofFilters");
            CHILD(QPushButton, add, &window, "cmdAddFilter");
            CHILD(QPushButton, remove, &window, "cmdDelFilter");
            // Opening the window makes the OldFilter.dat backup, which cancel restores and
            // removes.
            QVERIFY(QFile::exists(app(QStringLiteral("OldFilter.dat"))));
            QCOMPARE(list->count(), 1);
            QVERIFY(!add->isEnabled() && !remove->isEnabled());
            QCOMPARE(symbol->maxLength(), 4);
            QCOMPARE(description->maxLength(), 6);
            symbol->setText(QStringLiteral("《"));
            description->setText(QStringLiteral("又一个"));
            add->click();
            // A symbol already in the list is refused, and both fields are cleared.
            QCOMPARE(messageTexts(), QStringList{QStringLiteral("你所输入的符号已定义！")});
            QVERIFY(symbol->text().isEmpty() && description->text().isEmpty());
            for (const QString& s : {QStringLiteral("＃"), QStringLiteral("※")}) {
                symbol->setText(s);
                description->setText(QStringLiteral("符号"));
                add->click();
            }
            QCOMPARE(list->count(), 3);
            // Row 0 is the original 《 entry, which the removal deletes.
            list->setCurrentRow(0);
            QVERIFY(remove->isEnabled());
            remove->click();
            QCOMPARE(list->count(), 2);
            QVERIFY(!remove->isEnabled());
            // filter.dat is already rewritten before cancel: it holds only the two added entries,
            // in GBK with CRLF.
            QCOMPARE(GbkText::decode(readFile(filterFile)),
                     QStringLiteral("＃      符号\r\n※      符号\r\n"));
            window.show();
            child<QPushButton>(&window, QStringLiteral("cmdCancel"))->click();
        }
        // Cancel puts back the file's bytes from before the window opened, and the backup is gone.
        QCOMPARE(readFile(filterFile), before);
        QVERIFY(!QFile::exists(app(QStringLiteral("OldFilter.dat"))));
    }

    void theFilterWindowCreatesAMissingList() {
        QFile::remove(app(QStringLiteral("filter.dat")));
        FilterListWindow window(*m_context);
        // A missing filter.dat is created when the window opens, with an empty list.
        QVERIFY(QFile::exists(app(QStringLiteral("filter.dat"))));
        QCOMPARE(child<QListWidget>(&window, FilterListWindowNames::listofFilters)->count(), 0);
    }
};

QTEST_MAIN(TestCleaveWindows)
#include "TestCleaveWindows.moc"
