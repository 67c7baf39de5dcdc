// The code-book maintenance windows: the grid window with its entry dialog,
// and the batch tool, driven through their controls.
#include "tests/TestSupport.h"
#include "windows/codebook/CodeBookBatchWindow.h"
#include "windows/codebook/CodeBookBatchWindowNames.h"
#include "windows/codebook/CodeBookEditor.h"
#include "windows/codebook/CodeBookEditorNames.h"
#include "windows/codebook/CodeBookEntryDialog.h"
#include "windows/codebook/CodeBookEntryDialogNames.h"

#include "platform/GbkText.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSemaphore>
#include <QTableView>
#include <QTest>

using namespace TesselTest;

namespace {

// Encodes through GbkText::encode and falls back to an empty byte array when that gives no value,
// so a file built from text it cannot encode ends up empty and the expectations on it fail instead
// of the test crashing.
QByteArray gbk(const QString& text) {
    return GbkText::encode(text).value_or(QByteArray());
}

// Delivers text the way an input method does when it finishes composing, with no key events, so a
// test can check that a box filters committed text as well as typed keys (used for the grid's text
// cell and the entry dialog's phrase box).
void commitText(QWidget* box, const QString& text) {
    QInputMethodEvent event;
    event.setCommitString(text);
    QCoreApplication::sendEvent(box, &event);
}

// Whether the input method may compose text in the box.
bool takesComposedText(QWidget* box) {
    // The widget answers the query by filling in the event's value; a box that turns input methods
    // off reports false, which is what the code cells and the dialog's code box are expected to
    // do.
    QInputMethodQueryEvent query(Qt::ImEnabled);
    QCoreApplication::sendEvent(box, &query);
    return query.value(Qt::ImEnabled).toBool();
}

// The exact refusal text shown when a grid edit breaks the book's rule, CRLF included, since it is
// compared verbatim in both refusal cases.
const QString kRefused =
    QStringLiteral("字段值输入错误，请检查！\r\n可能是长度不正确或者包含非法字符！");

} // namespace

// Each private slot is one test; QTest runs init before and cleanup after each, so every test
// starts on a freshly built code-book database and an empty record of shown messages and queued
// answers.
class TestMaintWindows : public QObject {
    Q_OBJECT

private:
    // Holds the context the windows are built on, the database path, the messages shown so far and
    // the answers queued for the next dialogs, in the order they will be consumed.
    ContextEnvironment m_env;

    // Reads the rows straight from the database file rather than from the window's model, so it
    // shows what was really stored, not what is only pending in the grid.
    std::vector<StoredRow> stored(const QString& table) {
        return storedRows(m_env.codeBookPath(), table);
    }

    // QTest::qFail records the failure but does not leave the calling test, so a static empty
    // message is returned for the caller's field reads instead of indexing an empty list.
    const DialogService::Message& lastMessage() {
        static const DialogService::Message none;
        if (m_env.messages().empty()) {
            QTest::qFail("no message was shown", __FILE__, __LINE__);
            return none;
        }
        return m_env.messages().back();
    }

    // The grid window on the book at that row of List1, writable when asked.
    std::unique_ptr<CodeBookEditor> gridWindow(int book = 7, bool writable = false) {
        // Book 7 is the two-character phrase book (table Ci2) and is the default because most
        // tests edit it; clicking Option2 is what makes the window writable and enables add,
        // delete and store.
        auto window = std::make_unique<CodeBookEditor>(*m_env.context);
        window->show();
        child<QListWidget>(window.get(), QStringLiteral("List1"))->setCurrentRow(book);
        if (writable)
            child<QRadioButton>(window.get(), QStringLiteral("Option2"))->click();
        return window;
    }

    // Opens the editor of a cell with F2, the cursor at the end of its text.
    static QLineEdit* editCell(CodeBookEditor& window, int row, int column) {
        // F2 is the trigger that opens an editor; the editor is found by object name, "CodeEditor"
        // in column 1 and "TextEditor" otherwise, and null is returned when none opened, which
        // callers check with QVERIFY.
        auto* grid = child<QTableView>(&window, CodeBookEditorNames::DBGrid1);
        grid->setCurrentIndex(grid->model()->index(row, column));
        QTest::keyClick(grid, Qt::Key_F2);
        auto* editor = grid->findChild<QLineEdit*>(column == 1 ? QStringLiteral("CodeEditor")
                                                               : QStringLiteral("TextEditor"));
        if (editor) {
            // Clearing the selection and moving to the end makes typed keys append rather than
            // replace; for example, "3245" followed by "a9.x99" keeps only the digits and ends as
            // "324599".
            editor->deselect();
            editor->end(false);
        }
        return editor;
    }

    // Reads the model, so the value includes edits that are still pending and not yet stored.
    static QString cell(CodeBookEditor& window, int row, int column) {
        return window.model().data(window.model().index(row, column)).toString();
    }

    // Answers the entry dialog: types into its boxes and presses a button.
    void answerEntryDialog(const QString& codeKeys, const QString& text, const char* button) {
        // The runner stands in for the dialog's modal loop: it records the dialog in m_env.shown
        // for shownNames, types the code as key clicks, commits the phrase through the
        // input-method path, clicks the named button and returns the dialog's result as the loop's
        // result. The strings are captured by value because the runner outlives this call.
        m_env.context->setModalRunner([this, codeKeys, text, button](QDialog& dialog) {
            m_env.shown.push_back({dialog.objectName(), QString(), dialog.windowTitle()});
            QTest::keyClicks(child<QLineEdit>(&dialog, CodeBookEntryDialogNames::TxtSrm), codeKeys);
            commitText(child<QLineEdit>(&dialog, CodeBookEntryDialogNames::TxtZiCi), text);
            child<QPushButton>(&dialog, QString::fromLatin1(button))->click();
            return dialog.result();
        });
    }

    // Lists a file of two new words for the book 二字词组 (List1 row 7).
    void listTwoNewWords(CodeBookBatchWindow& window) {
        // One line gives the phrase before the code and the other the code before the phrase, so
        // both orders are listed; the file name is queued as the answer to the file dialog that
        // Command1 opens, which leaves two rows ready to import.
        const QString file = m_env.path(QStringLiteral("new.txt"));
        writeFile(file, gbk(QStringLiteral("黑板 6080\r\n6240 电脑\r\n")));
        child<QListWidget>(&window, QStringLiteral("List1"))->setCurrentRow(7);
        m_env.answerNext(file);
        child<QPushButton>(&window, CodeBookBatchWindowNames::Command1)->click();
    }

private Q_SLOTS:
    // Three books are filled: less4 shows as List1 row 0, Ci2jm as row 6 and Ci2 as row 7. Ci2 is
    // numbered 1 to 4, so a new row gets 5, and its seven-digit code "1234567" is the one row that
    // later counts as not fitting the book.
    void init() {
        m_env.setUp();
        addCatalogue(m_env.codeBookPath(),
                     {{QStringLiteral("less4"),
                       {{QStringLiteral("1"), QStringLiteral("一")},
                        {QStringLiteral("2"), QStringLiteral("乙")}}},
                      {QStringLiteral("Ci2jm"),
                       {{QStringLiteral("12"), QStringLiteral("我们")},
                        {QStringLiteral("34"), QStringLiteral("你们")}}},
                      {QStringLiteral("Ci2"),
                       {{QStringLiteral("5601"), QStringLiteral("中国")},
                        {QStringLiteral("3245"), QStringLiteral("学生")},
                        {QStringLiteral("2772"), QStringLiteral("老师")},
                        {QStringLiteral("1234567"), QStringLiteral("长码")}}}});
    }

    void cleanup() { m_env.tearDown(); }

    // --- the grid window ------------------------------------------------------

    void gridWindowOpensOnTheFirstBookReadOnly() {
        auto window = gridWindow(0);
        QCOMPARE(window->windowTitle(), QStringLiteral("训练码本的管理与维护"));
        auto* list = child<QListWidget>(window.get(), QStringLiteral("List1"));
        QCOMPARE(list->count(), 12);
        QCOMPARE(list->item(7)->text(), QStringLiteral("二字词组训练"));
        QCOMPARE(child<QLabel>(window.get(), QStringLiteral("Label1"))->text(),
                 QStringLiteral("少于四码汉字"));
        auto* grid = child<QTableView>(window.get(), QStringLiteral("DBGrid1"));
        QCOMPARE(grid->model()->rowCount(), 2);
        // Column widths are checked in pixels: number, code, then the wider text column.
        QCOMPARE(grid->horizontalHeader()->sectionSize(0), 66);
        QCOMPARE(grid->horizontalHeader()->sectionSize(1), 100);
        QCOMPARE(grid->horizontalHeader()->sectionSize(2), 200);
        QCOMPARE(grid->model()->data(grid->model()->index(0, 2), Qt::TextAlignmentRole).toInt(),
                 int(Qt::AlignCenter));
        QCOMPARE(child<QGroupBox>(window.get(), QStringLiteral("Frame1"))->title(),
                 QStringLiteral("状态"));
        const std::pair<const char*, const char*> buttons[] = {
            {"CmdFirst", "到最前"},    {"CmdLast", "到最后"},   {"cmdAdd", "增加记录"},
            {"cmdDelete", "删除记录"}, {"CmdUpdate", "储  存"}, {"CmdExit", "退  出"}};
        for (const auto& [name, caption] : buttons)
            QCOMPARE(child<QPushButton>(window.get(), QString::fromLatin1(name))->text(),
                     QString::fromUtf8(caption));
        QVERIFY(child<QRadioButton>(window.get(), QStringLiteral("Option1"))->isChecked());
        QCOMPARE(child<QRadioButton>(window.get(), QStringLiteral("Option2"))->text(),
                 QStringLiteral("可写"));
        for (const char* name : {"cmdAdd", "cmdDelete", "CmdUpdate"})
            QVERIFY(!child<QPushButton>(window.get(), QString::fromLatin1(name))->isEnabled());
        // While Option1 is checked the grid must not open editors at all, not merely have its
        // buttons disabled.
        QVERIFY(grid->editTriggers() == QAbstractItemView::NoEditTriggers);

        // First and last row.
        child<QPushButton>(window.get(), QStringLiteral("CmdLast"))->click();
        // less4 holds two rows, so the last row is index 1.
        QCOMPARE(grid->currentIndex().row(), 1);
        child<QPushButton>(window.get(), QStringLiteral("CmdFirst"))->click();
        QCOMPARE(grid->currentIndex().row(), 0);
        child<QRadioButton>(window.get(), QStringLiteral("Option2"))->click();
        // Switching to writable enables exactly the three buttons that were disabled above.
        for (const char* name : {"cmdAdd", "cmdDelete", "CmdUpdate"})
            QVERIFY(child<QPushButton>(window.get(), QString::fromLatin1(name))->isEnabled());
    }

    void cellsTakeOnlyTheirKeys() {
        auto window = gridWindow(7, true);
        // "字或词组": digits are refused, typed or committed by the input method.
        QLineEdit* text = editCell(*window, 0, 2);
        QVERIFY(text);
        // Traced: the "1" and "2" are refused so "中国" stays, Backspace removes "国" leaving "中",
        // and of the commit "华3" only "华" is kept, giving "中华".
        QTest::keyClicks(text, QStringLiteral("12"));
        QTest::keyClick(text, Qt::Key_Backspace);
        commitText(text, QStringLiteral("华3"));
        QCOMPARE(text->text(), QStringLiteral("中华"));
        QTest::keyClick(text, Qt::Key_Return); // the editor commits when control returns
        // QTRY waits because the edited value reaches the model only after the event loop has run.
        QTRY_COMPARE(cell(*window, 0, 2), QStringLiteral("中华"));

        // "Tessel编码": digits only, six at most.
        QLineEdit* code = editCell(*window, 1, 1);
        QVERIFY(code);
        QVERIFY(!takesComposedText(code));
        // "3245" plus the digits of "a9.x99" would be "3245999"; letters and the dot are refused
        // and the third 9 as well, because six digits is the limit, leaving "324599".
        QTest::keyClicks(code, QStringLiteral("a9.x99"));
        QCOMPARE(code->text(), QStringLiteral("324599"));
        QTest::keyClick(code, Qt::Key_Return);
        QTRY_COMPARE(cell(*window, 1, 1), QStringLiteral("324599"));

        // "序号" opens no editor and takes no key.
        auto* grid = child<QTableView>(window.get(), QStringLiteral("DBGrid1"));
        grid->setCurrentIndex(grid->model()->index(0, 0));
        // Keys typed on the number column must not change it, and F2 there must open no line
        // editor.
        QTest::keyClicks(grid, QStringLiteral("77"));
        QTest::keyClick(grid, Qt::Key_F2);
        QVERIFY(!grid->findChild<QLineEdit*>());
        QCOMPARE(cell(*window, 0, 0), QStringLiteral("1"));

        // Nothing is stored until "储  存".
        QCOMPARE(stored(QStringLiteral("Ci2"))[0].text, QStringLiteral("中国"));
        QVERIFY(child<QLabel>(window.get(), QStringLiteral("lblPending"))->isVisible());
        child<QPushButton>(window.get(), QStringLiteral("CmdUpdate"))->click();
        QCOMPARE(stored(QStringLiteral("Ci2"))[0].text, QStringLiteral("中华"));
        QCOMPARE(stored(QStringLiteral("Ci2"))[1].code, QStringLiteral("324599"));
        // Storing drops the window back to read-only and puts the current row on the last of the
        // four rows.
        QVERIFY(child<QRadioButton>(window.get(), QStringLiteral("Option1"))->isChecked());
        QCOMPARE(grid->currentIndex().row(), 3); // the last row
        QVERIFY(!child<QLabel>(window.get(), QStringLiteral("lblPending"))->isVisible());
    }

    void aChangeThatBreaksTheRuleIsRefusedWithTheMessage() {
        // Appending "3" to "12" makes a three-digit code, which this two-digit book refuses; the
        // queued Ok closes the critical message, the cell goes back to "12" and the model stays
        // clean.
        auto window = gridWindow(6, true); // "词二键简码": two-digit codes
        QLineEdit* code = editCell(*window, 0, 1);
        QVERIFY(code);
        QTest::keyClicks(code, QStringLiteral("3"));
        m_env.answerNext(int(QMessageBox::Ok));
        QTest::keyClick(code, Qt::Key_Return);
        QTRY_COMPARE(m_env.messages().size(), size_t(1));
        QCOMPARE(lastMessage().text, kRefused);
        QCOMPARE(lastMessage().caption, QStringLiteral("提示信息"));
        QCOMPARE(lastMessage().icon, DialogService::Icon::Critical);
        QCOMPARE(cell(*window, 0, 1), QStringLiteral("12"));
        QVERIFY(!window->model().isDirty());

        // The same when "储  存" is what ends the edit: nothing is stored.
        code = editCell(*window, 1, 1);
        // Backspace leaves a one-digit code; clicking store is then what ends the edit, and the
        // refusal must stop the store as well, so the stored code is still "34".
        QTest::keyClick(code, Qt::Key_Backspace);
        m_env.answerNext(int(QMessageBox::Ok));
        child<QPushButton>(window.get(), QStringLiteral("CmdUpdate"))->click();
        QCOMPARE(m_env.messages().size(), size_t(2));
        QCOMPARE(lastMessage().text, kRefused);
        QCOMPARE(stored(QStringLiteral("Ci2jm"))[1].code, QStringLiteral("34"));
        // processEvents lets any queued follow-up run, which proves the refusal is shown only
        // once.
        QCoreApplication::processEvents(); // no second message follows
        QCOMPARE(m_env.messages().size(), size_t(2));
    }

    void anEntryAddedThroughTheDialogIsStoredWithTheNextNumber() {
        auto window = gridWindow(7, true);
        // The code is typed as digits whatever input method is on.
        QVERIFY(
            !takesComposedText(child<QLineEdit>(&window->addDialog(), QStringLiteral("TxtSrm"))));
        QVERIFY(
            takesComposedText(child<QLineEdit>(&window->addDialog(), QStringLiteral("TxtZiCi"))));
        // "6a08.0" keeps only its digits, so the stored code is "6080"; the queued Ok answers the
        // success message that follows the dialog.
        answerEntryDialog(QStringLiteral("6a08.0"), QStringLiteral("黑板"), "CmdOk");
        m_env.answerNext(int(QMessageBox::Ok));
        child<QPushButton>(window.get(), QStringLiteral("cmdAdd"))->click();
        QCOMPARE(m_env.shownNames(), QStringList{QStringLiteral("frmAddmb")});
        QCOMPARE(m_env.shown[0].title, QStringLiteral("增加记录"));
        QCOMPARE(lastMessage().text, QStringLiteral("添加成功，请点击 储存 以保存结果！"));
        QCOMPARE(lastMessage().icon, DialogService::Icon::Information);
        // The new row is appended as row index 4 and numbered 5, one past the largest existing
        // number, and the window stays writable until it is stored.
        QCOMPARE(window->model().rowCount(), 5);
        QCOMPARE(cell(*window, 4, 0), QStringLiteral("5"));
        QCOMPARE(cell(*window, 4, 1), QStringLiteral("6080"));
        QCOMPARE(cell(*window, 4, 2), QStringLiteral("黑板"));
        QVERIFY(child<QRadioButton>(window.get(), QStringLiteral("Option2"))->isChecked());

        child<QPushButton>(window.get(), QStringLiteral("CmdUpdate"))->click();
        // After storing, the last row in the file carries the same number, code and text as the
        // grid.
        QVERIFY((stored(QStringLiteral("Ci2")).back() ==
                 StoredRow{5, QStringLiteral("6080"), QStringLiteral("黑板")}));
    }

    void closingTheEntryDialogAddsNothing() {
        auto window = gridWindow(7, true);
        // CmdQuit closes the dialog without accepting, which the window reports as invalid input;
        // afterwards both dialog boxes must be empty so that no text carries over to the next add.
        answerEntryDialog(QStringLiteral("6080"), QStringLiteral("黑板"), "CmdQuit");
        m_env.answerNext(int(QMessageBox::Ok));
        child<QPushButton>(window.get(), QStringLiteral("cmdAdd"))->click();
        QCOMPARE(lastMessage().text, QStringLiteral("输入非法，无法增加记录！"));
        QCOMPARE(lastMessage().caption, QStringLiteral("提示信息"));
        QCOMPARE(lastMessage().icon, DialogService::Icon::Critical);
        QCOMPARE(window->model().rowCount(), 4);
        QVERIFY(window->addDialog().code().isEmpty() && window->addDialog().text().isEmpty());

        // An entry that does not fit the book: a one-character "phrase".
        answerEntryDialog(QStringLiteral("60"), QStringLiteral("黑"), "CmdOk");
        m_env.answerNext(int(QMessageBox::Ok));
        child<QPushButton>(window.get(), QStringLiteral("cmdAdd"))->click();
        QCOMPARE(lastMessage().text, QStringLiteral("输入非法，无法增加记录！"));
        QVERIFY(!window->model().isDirty());
    }

    void selectedRowsAreDeletedWhenStored() {
        auto window = gridWindow(7, true);
        auto* grid = child<QTableView>(window.get(), QStringLiteral("DBGrid1"));
        // Selecting row 0 and then one cell of row 2 marks two rows, so deleting leaves "学生" and
        // "长码", while the file still has all four until storing.
        grid->selectRow(0);
        grid->selectionModel()->select(grid->model()->index(2, 1), QItemSelectionModel::Select);
        child<QPushButton>(window.get(), QStringLiteral("cmdDelete"))->click();
        QCOMPARE(window->model().rowCount(), 2);
        QCOMPARE(cell(*window, 0, 2), QStringLiteral("学生"));
        QCOMPARE(stored(QStringLiteral("Ci2")).size(), size_t(4));
        // The Delete key on the grid does the same.
        grid->setCurrentIndex(grid->model()->index(1, 2));
        grid->clearSelection();
        QTest::keyClick(grid, Qt::Key_Delete);
        QCOMPARE(window->model().rowCount(), 1);
        child<QPushButton>(window.get(), QStringLiteral("CmdUpdate"))->click();
        // Stored rows keep their numbers: "学生" stays number 2 rather than being renumbered to 1.
        const std::vector<StoredRow> left{{2, QStringLiteral("3245"), QStringLiteral("学生")}};
        QVERIFY(stored(QStringLiteral("Ci2")) == left);
    }

    void changesNotStoredAreNeverLostSilently() {
        auto window = gridWindow(7, true);
        auto* list = child<QListWidget>(window.get(), QStringLiteral("List1"));
        // Removing a row directly on the model is enough to make it dirty without going through
        // the buttons.
        QVERIFY(window->model().removeRows(0, 1));

        // Cancel: the book stays, with its change.
        m_env.answerNext(int(QMessageBox::Cancel));
        // Choosing another book with unsaved changes asks first; Cancel puts the list back on row
        // 7 and keeps the change, so the model is still dirty with three rows.
        list->setCurrentRow(6);
        QCOMPARE(lastMessage().caption, QStringLiteral("提示信息"));
        QCOMPARE(lastMessage().icon, DialogService::Icon::Question);
        QVERIFY(lastMessage().text.startsWith(QStringLiteral("码本“二字词组训练”有修改尚未储存")));
        QCOMPARE(lastMessage().buttons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        QCOMPARE(list->currentRow(), 7);
        QVERIFY(window->model().isDirty());
        QCOMPARE(window->model().rowCount(), 3);

        // No: the change goes, the other book shows.
        m_env.answerNext(int(QMessageBox::No));
        // No discards the change and shows book 6; the file of Ci2 still has its four rows.
        list->setCurrentRow(6);
        QCOMPARE(child<QLabel>(window.get(), QStringLiteral("Label1"))->text(),
                 QStringLiteral("词二键简码"));
        QCOMPARE(stored(QStringLiteral("Ci2")).size(), size_t(4));

        // Yes on leaving: stored, then the window closes.
        child<QRadioButton>(window.get(), QStringLiteral("Option2"))->click();
        // Now the change is on book 6 (Ci2jm); Yes on exit stores it before the window hides,
        // leaving one stored row.
        QVERIFY(window->model().removeRows(1, 1));
        m_env.answerNext(int(QMessageBox::Yes));
        child<QPushButton>(window.get(), QStringLiteral("CmdExit"))->click();
        QVERIFY(!window->isVisible());
        QCOMPARE(stored(QStringLiteral("Ci2jm")).size(), size_t(1));

        // Cancel on leaving keeps the window open.
        window = gridWindow(7, true);
        QVERIFY(window->model().removeRows(0, 1));
        m_env.answerNext(int(QMessageBox::Cancel));
        // Escape asks the same question as exit; Cancel keeps the window visible, and close then
        // succeeds once No discards the change.
        QTest::keyClick(window.get(), Qt::Key_Escape);
        QVERIFY(window->isVisible());
        m_env.answerNext(int(QMessageBox::No));
        QVERIFY(window->close());
        QCOMPARE(stored(QStringLiteral("Ci2")).size(), size_t(4));
    }

    void aMissingDatabaseIsReported() {
        // With the database file gone, each window reports the failure while it is being built,
        // one Ok answer per window, and the grid window's exec returns Rejected at once; the
        // message names the database file.
        QFile::remove(m_env.codeBookPath());
        m_env.answerNext(int(QMessageBox::Ok));
        CodeBookEditor grid(*m_env.context);
        QVERIFY(grid.loadFailed());
        QCOMPARE(grid.exec(), int(QDialog::Rejected));
        m_env.answerNext(int(QMessageBox::Ok));
        CodeBookBatchWindow batch(*m_env.context);
        QVERIFY(batch.loadFailed());
        QCOMPARE(m_env.messages().size(), size_t(2));
        QVERIFY(lastMessage().text.startsWith(QStringLiteral("无法打开码本数据库“qxdb.dat”")));
    }

    // --- the batch tool ------------------------------------------------------

    void batchToolListsBooksAndSwitchesMode() {
        CodeBookBatchWindow window(*m_env.context);
        QCOMPARE(window.windowTitle(), QStringLiteral("训练码本批量管理工具"));
        auto* list1 = child<QListWidget>(&window, QStringLiteral("List1"));
        auto* list2 = child<QListWidget>(&window, CodeBookBatchWindowNames::List2);
        auto* choose = child<QPushButton>(&window, CodeBookBatchWindowNames::Command1);
        auto* import = child<QPushButton>(&window, CodeBookBatchWindowNames::Command3);
        auto* exportButton = child<QPushButton>(&window, CodeBookBatchWindowNames::Command2);
        QCOMPARE(child<QGroupBox>(&window, QStringLiteral("Frame1"))->title(),
                 QStringLiteral("选择操作"));
        QCOMPARE(choose->text(), QStringLiteral("选择文件"));
        QCOMPARE(import->text(), QStringLiteral("导  入(&I)"));
        QCOMPARE(exportButton->text(), QStringLiteral("导  出(&E)"));
        QCOMPARE(child<QPushButton>(&window, CodeBookBatchWindowNames::Command4)->text(),
                 QStringLiteral("退  出(&X)"));
        QVERIFY(choose->isDefault());
        QVERIFY(child<QRadioButton>(&window, QStringLiteral("Option1"))->isChecked());
        QCOMPARE(list1->count(), 12);
        // With no book chosen, choosing a file, importing and exporting are all disabled.
        QCOMPARE(list1->currentRow(), -1);
        QVERIFY(!choose->isEnabled() && !import->isEnabled() && !exportButton->isEnabled());

        list1->setCurrentRow(7);
        // List2 shows the book's rows: "5601" is followed by two spaces, while the seven-digit
        // code "1234567" is followed by none.
        QCOMPARE(list2->count(), 4);
        QCOMPARE(list2->item(0)->text(), QStringLiteral("5601  中国"));
        QCOMPARE(list2->item(3)->text(), QStringLiteral("1234567长码"));
        QVERIFY(choose->isEnabled() && !import->isEnabled() && !exportButton->isEnabled());
        // Option2 is export mode, where only the export button is enabled.
        child<QRadioButton>(&window, QStringLiteral("Option2"))->click();
        QVERIFY(!choose->isEnabled() && !import->isEnabled() && exportButton->isEnabled());
    }

    void exportThenImportTheSameFile() {
        CodeBookBatchWindow window(*m_env.context);
        child<QListWidget>(&window, QStringLiteral("List1"))->setCurrentRow(7);
        child<QRadioButton>(&window, QStringLiteral("Option2"))->click();
        const QString file = m_env.path(QStringLiteral("export"));
        // The file name is given without an extension; the written file is expected at that name
        // with ".txt" appended, in GBK with CRLF line ends and the same layout as List2.
        m_env.answerNext(file); // a name without ".txt"
        m_env.answerNext(int(QMessageBox::Ok));
        child<QPushButton>(&window, CodeBookBatchWindowNames::Command2)->click();
        QCOMPARE(lastMessage().text, QStringLiteral("成功保存文件！"));
        QCOMPARE(lastMessage().icon, DialogService::Icon::Information);
        QFile written(file + QStringLiteral(".txt"));
        QVERIFY(written.open(QIODevice::ReadOnly));
        QCOMPARE(written.readAll(),
                 gbk(QStringLiteral("5601  中国\r\n3245  学生\r\n2772  老师\r\n1234567长码\r\n")));

        // Appended again: every line is there already.
        child<QRadioButton>(&window, QStringLiteral("Option1"))->click();
        m_env.answerNext(written.fileName());
        child<QPushButton>(&window, CodeBookBatchWindowNames::Command1)->click();
        auto* import = child<QPushButton>(&window, CodeBookBatchWindowNames::Command3);
        QVERIFY(import->isEnabled());
        m_env.answerNext(int(QMessageBox::No));
        m_env.answerNext(int(QMessageBox::Ok));
        import->click();
        QTRY_VERIFY(!window.importRunning());
        // The overwrite question is the second-to-last message, because the import's result
        // message follows it.
        const auto& question = m_env.messages()[m_env.messages().size() - 2];
        QCOMPARE(question.text,
                 QStringLiteral("覆盖原来的记录吗? \r\n覆盖点击是(Y) , 追加点击否(N)"));
        QCOMPARE(question.caption, QStringLiteral("Tessel输入法2006教学系统"));
        QCOMPARE(question.icon, DialogService::Icon::Question);
        QCOMPARE(question.buttons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        // Of the four lines none is imported: the "1234567" row does not fit the book and the
        // other three are already in it; the import button is disabled again once the import ends.
        QCOMPARE(lastMessage().text, QStringLiteral("成功地导入0条记录！\r\n另有4行没有导入："
                                                    "1行不符合码本要求，3行已在码本中。"));
        QVERIFY(!import->isEnabled());
        QCOMPARE(stored(QStringLiteral("Ci2")).size(), size_t(4));
    }

    void importReplacesOrExtendsTheBook() {
        const QString file = m_env.path(QStringLiteral("new.txt"));
        // UTF-8 with a byte-order mark and LF line ends, unlike the GBK files elsewhere; the mark
        // does not appear in the listed first line, and "词" alone is the line that does not fit.
        writeFile(file, QStringLiteral("\uFEFF黑板 6080\n6240 电脑\n词\n").toUtf8());
        CodeBookBatchWindow window(*m_env.context);
        child<QListWidget>(&window, QStringLiteral("List1"))->setCurrentRow(7);
        auto* list2 = child<QListWidget>(&window, CodeBookBatchWindowNames::List2);
        auto* import = child<QPushButton>(&window, CodeBookBatchWindowNames::Command3);

        // Cancel changes nothing.
        m_env.answerNext(file);
        child<QPushButton>(&window, CodeBookBatchWindowNames::Command1)->click();
        QCOMPARE(list2->count(), 3);
        QCOMPARE(list2->item(0)->text(), QStringLiteral("黑板 6080"));
        m_env.answerNext(int(QMessageBox::Cancel));
        import->click();
        // Cancel on the overwrite question imports nothing and leaves the file chosen, so import
        // stays enabled.
        QCOMPARE(stored(QStringLiteral("Ci2")).size(), size_t(4));
        QVERIFY(import->isEnabled());

        // Overwrite: the old rows go, numbering goes on after the old largest.
        m_env.answerNext(int(QMessageBox::Yes));
        m_env.answerNext(int(QMessageBox::Ok));
        import->click();
        QTRY_VERIFY(!window.importRunning());
        // Overwrite removes the old rows, yet the new numbering goes on from the old largest
        // number 4, giving 5 and 6, and List2 is reloaded from the book in its own layout.
        QCOMPARE(lastMessage().text,
                 QStringLiteral("成功地导入2条记录！\r\n另有1行没有导入：1行不符合码本要求。"));
        const std::vector<StoredRow> replaced{{5, QStringLiteral("6080"), QStringLiteral("黑板")},
                                              {6, QStringLiteral("6240"), QStringLiteral("电脑")}};
        QVERIFY(stored(QStringLiteral("Ci2")) == replaced);
        QCOMPARE(list2->count(), 2);
        QCOMPARE(list2->item(1)->text(), QStringLiteral("6240  电脑"));
    }

    void undecodableLinesAreListedGrey() {
        const QString file = m_env.path(QStringLiteral("mixed.txt"));
        // A readable GBK line followed by a line of raw bytes that is expected not to decode.
        writeFile(file, gbk(QStringLiteral("黑板 6080")) + "\r\n\xFF\xFE\xFF 12\r\n");
        CodeBookBatchWindow window(*m_env.context);
        child<QListWidget>(&window, QStringLiteral("List1"))->setCurrentRow(7);
        m_env.answerNext(file);
        child<QPushButton>(&window, CodeBookBatchWindowNames::Command1)->click();
        auto* list2 = child<QListWidget>(&window, QStringLiteral("List2"));
        QCOMPARE(list2->count(), 2);
        QCOMPARE(list2->item(0)->text(), QStringLiteral("黑板 6080"));
        // The unreadable line is shown as a fixed placeholder in grey, while the readable line
        // keeps the list's default foreground (no brush).
        QCOMPARE(list2->item(1)->text(), QStringLiteral("（无法识别的文字，导入时跳过）"));
        QCOMPARE(list2->item(1)->foreground().color(), QColor(0x8a, 0x8f, 0x98));
        QCOMPARE(list2->item(0)->foreground().style(), Qt::NoBrush);
    }

    void nothingListedMeansNothingToDo() {
        CodeBookBatchWindow window(*m_env.context);
        auto* list1 = child<QListWidget>(&window, QStringLiteral("List1"));
        // Book 11 has no rows, so exporting it only warns that a table must be chosen.
        list1->setCurrentRow(11); // "游戏码本", empty
        child<QRadioButton>(&window, QStringLiteral("Option2"))->click();
        m_env.answerNext(int(QMessageBox::Ok));
        child<QPushButton>(&window, CodeBookBatchWindowNames::Command2)->click();
        QCOMPARE(lastMessage().text, QStringLiteral("请先选择数据表！"));
        QCOMPARE(lastMessage().icon, DialogService::Icon::Warning);

        const QString empty = m_env.path(QStringLiteral("empty.txt"));
        // An empty file lists nothing, so the import that follows only asks for a file to be
        // chosen.
        writeFile(empty, QByteArray());
        child<QRadioButton>(&window, QStringLiteral("Option1"))->click();
        m_env.answerNext(empty);
        child<QPushButton>(&window, CodeBookBatchWindowNames::Command1)->click();
        m_env.answerNext(int(QMessageBox::Ok));
        child<QPushButton>(&window, CodeBookBatchWindowNames::Command3)->click();
        QCOMPARE(lastMessage().text, QStringLiteral("请选择文件后再导入！"));
        // Cancelled file dialogs change nothing.
        m_env.answerNext(QString());
        child<QPushButton>(&window, CodeBookBatchWindowNames::Command1)->click();
    }

    // The import runs beside the window with a progress window; 取消 there
    // stops it and the book stays as it was.
    void aCancelledImportLeavesTheBookAsItWas() {
        // The rows are taken before the window opens, so the comparison at the end covers
        // everything the import could have touched.
        const auto before = stored(QStringLiteral("Ci2"));
        CodeBookBatchWindow window(*m_env.context);
        listTwoNewWords(window);
        // The import's thread waits at the gate until the cancel is in (and
        // is let go whatever happens, so that the window can close).
        QSemaphore gate;
        // The semaphore starts at zero, so the import's thread blocks at the gate; the scope guard
        // clears the hook and releases even when a QVERIFY returns early, otherwise the thread
        // would wait for ever and the window could not close.
        CodeBookImportJob::holdThreadsForTests(&gate);
        const auto letGo = qScopeGuard([&gate] {
            CodeBookImportJob::holdThreadsForTests(nullptr);
            gate.release();
        });
        m_env.answerNext(int(QMessageBox::Yes));
        m_env.answerNext(int(QMessageBox::Ok));
        child<QPushButton>(&window, CodeBookBatchWindowNames::Command3)->click();
        QVERIFY(window.importRunning());
        QPointer<QProgressDialog> progress =
            child<QProgressDialog>(&window, QStringLiteral("prgImport"));
        QVERIFY(progress->isVisible());
        QCOMPARE(progress->labelText(), QStringLiteral("正在导入……"));
        // The maximum is the two lines listed by listTwoNewWords.
        QCOMPARE(progress->maximum(), 2);
        auto* cancel = progress->findChild<QPushButton*>();
        QVERIFY(cancel);
        QCOMPARE(cancel->text(), QStringLiteral("取消"));
        // The cancel is clicked before the gate opens, so the thread sees it before it inserts
        // anything.
        cancel->click();
        gate.release();
        QTRY_VERIFY(!window.importRunning());
        QCOMPARE(lastMessage().text, QStringLiteral("导入已取消，码本没有改变。"));
        QVERIFY(stored(QStringLiteral("Ci2")) == before);
        // QPointer turns null if the progress window is deleted when the import ends, so either a
        // deleted or a hidden window passes.
        QVERIFY(!progress || !progress->isVisible());
    }

    void aFailedImportLeavesTheBookAsItWas() {
        // The trigger aborts only the insert of "电脑", the second of the two words, so "黑板" has
        // already been inserted when the failure comes; the book still has to equal the rows taken
        // before, so that first insert must not remain either.
        runSql(m_env.codeBookPath(),
               {QStringLiteral("CREATE TRIGGER full BEFORE INSERT ON Ci2 WHEN NEW.wenzhi = '电脑' "
                               "BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END")});
        const auto before = stored(QStringLiteral("Ci2"));
        CodeBookBatchWindow window(*m_env.context);
        listTwoNewWords(window);
        m_env.answerNext(int(QMessageBox::Yes));
        m_env.answerNext(int(QMessageBox::Ok));
        child<QPushButton>(&window, CodeBookBatchWindowNames::Command3)->click();
        QTRY_VERIFY(!window.importRunning());
        QVERIFY(lastMessage().text.startsWith(QStringLiteral("导入失败，码本没有改变。")));
        QCOMPARE(lastMessage().icon, DialogService::Icon::Critical);
        QVERIFY(stored(QStringLiteral("Ci2")) == before);
    }
};

// QTEST_MAIN builds the application and runs every private slot; the moc include is needed because
// the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestMaintWindows)
#include "TestMaintWindows.moc"
