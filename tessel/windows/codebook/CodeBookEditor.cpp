/*
 * Shows the code-book catalogue in a list and one book's entries in a grid over CodeBookGridModel,
 * with buttons to move, add, delete and store. The constructor opens the database and reads the
 * catalogue, then selects the first book, which runs chooseBook and selectBook to open the model.
 * setWritable switches the model, the buttons and the grid's edit triggers together. Cell edits go
 * through GridDelegate's editors, filtered by CellKeyFilter. When the model refuses a change,
 * m_refused is shared by changeRefused, finishEditing and showRefusedMessage so that exactly one
 * message appears. The pending label follows every model signal.
 */
#include "windows/codebook/CodeBookEditor.h"
#include "windows/app/HelpBook.h"
#include "windows/codebook/CodeBookEditorNames.h"

#include "windows/app/TesselContext.h"
#include "windows/codebook/CodeBookEntryDialog.h"
#include "windows/codebook/MaintWindows.h"

#include "platform/ChineseUi.h"
#include "platform/KeyboardFilters.h"
#include "platform/Screen.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <set>

namespace names = CodeBookEditorNames;

namespace {

// Twips at 15 to the pixel: "序号" 1000, "Tessel编码" 1500, "字或词组" 3000.
constexpr int kColumnWidths[] = {1000 / 15, 1500 / 15, 3000 / 15};
// As the windows' style sheet draws it.
constexpr int kScrollBarWidth = 14;

// Only '0' to '9' count. QChar::isDigit would also accept other Unicode decimal digits, such as
// fullwidth ones.
bool isAsciiDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

// The key rules of the grid's cells: the code takes digits (at most six),
// the text anything but digits (at most eight); editing keys always pass.
class CellKeyFilter final : public QObject {
public:
    // m_column is the model column of the cell whose editor this filter watches.
    CellKeyFilter(int column, QObject* parent)
        : QObject(parent)
        , m_column(column) {}

protected:
    // Returning true swallows the event. The test code != digit does the work: in a code cell, '7'
    // gives true != true, which is false, so it passes, while 'a' gives true != false, so it is
    // swallowed. In a text cell, '7' gives false != true, so it is swallowed.
    bool eventFilter(QObject* watched, QEvent* event) override {
        const bool code = m_column == CodeBookGridModel::Code;
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            // Pasted text would bypass the per-key digit check, so code cells refuse Paste. Text
            // cells still paste, capped by the editor's maximum length.
            if (code && key->matches(QKeySequence::Paste))
                return true;
            const QString typed = key->text();
            // Keys with no text or with a control character, such as the arrows, Backspace and
            // Enter, are left alone.
            if (typed.size() != 1 || !typed[0].isPrint())
                return false;
            return code != isAsciiDigit(typed[0]);
        }
        if (event->type() == QEvent::InputMethod && !code) {
            // Text committed by the input method: its digits are dropped.
            auto* input = static_cast<QInputMethodEvent*>(event);
            QString commit = input->commitString();
            // removeIf works on the copy in place. The commit is rewritten only when something was
            // removed: for example, "第1课" becomes "第课", and size 2 differs from 3. The replacement
            // range is kept, so the preedit text is still replaced the same way.
            if (commit.removeIf(isAsciiDigit).size() != input->commitString().size())
                input->setCommitString(commit, input->replacementStart(),
                                       input->replacementLength());
        }
        return QObject::eventFilter(watched, event);
    }

private:
    int m_column;
};

// Builds the in-cell editors and tints rows that the model marks as pending.
class GridDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Creates a fresh frameless, centred QLineEdit for each edit. A code cell takes at most 6
    // characters and a text cell at most 8. The object names let tests find whichever editor is
    // open.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&,
                          const QModelIndex& index) const override {
        auto* editor = new QLineEdit(parent);
        editor->setFrame(false);
        editor->setAlignment(Qt::AlignCenter);
        if (index.column() == CodeBookGridModel::Code) {
            editor->setObjectName(names::CodeEditor);
            editor->setMaxLength(6);
            NoInputMethodFilter::installOn(editor);
            editor->setContextMenuPolicy(Qt::NoContextMenu);
            KeypadDigitFilter::installOn(editor);
        } else {
            editor->setObjectName(names::TextEditor);
            editor->setMaxLength(8);
        }
        // The filter is parented to the editor, so it is deleted together with that editor.
        editor->installEventFilter(new CellKeyFilter(index.column(), editor));
        return editor;
    }

protected:
    // The background turns pale yellow whenever the model's PendingRole is true for the cell.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        // Rows with changes not stored yet.
        if (index.data(CodeBookGridModel::PendingRole).toBool())
            option->backgroundBrush = QColor(0xff, 0xf1, 0xb8);
    }
};

// Makes QAbstractItemView's protected editing calls available to the window.
class GridView final : public QTableView {
public:
    using QTableView::QTableView;

    bool isEditing() const { return state() == EditingState; }

    // commitData hands the editor's text to the delegate, which writes it into the model, and the
    // model may refuse it. The editor is then closed without moving to another cell. Nothing
    // happens when no editor is open at the current index.
    void commitOpenEditor() {
        if (state() != EditingState)
            return;
        if (QWidget* editor = indexWidget(currentIndex())) {
            commitData(editor);
            closeEditor(editor, QAbstractItemDelegate::NoHint);
        }
    }
};

} // namespace

// The model signals are connected before loading, so the first book's reset already sets the
// pending label.
CodeBookEditor::CodeBookEditor(TesselContext& context, QWidget* parent)
    : MaintDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                              Qt::WindowCloseButtonHint)
    , m_context(context)
    , m_list(new QListWidget(this))
    , m_title(new QLabel(this))
    , m_grid(new GridView(this))
    , m_readOnly(new QRadioButton(QStringLiteral("只读"), this))
    , m_writable(new QRadioButton(QStringLiteral("可写"), this))
    , m_first(new QPushButton(QStringLiteral("到最前"), this))
    , m_last(new QPushButton(QStringLiteral("到最后"), this))
    , m_addButton(new QPushButton(QStringLiteral("增加记录"), this))
    , m_delete(new QPushButton(QStringLiteral("删除记录"), this))
    , m_update(new QPushButton(QStringLiteral("储  存"), this))
    , m_exit(new QPushButton(QStringLiteral("退  出"), this))
    , m_pending(new QLabel(this))
    , m_add(new CodeBookEntryDialog(context, this)) {
    setObjectName(names::frmmaint);
    setWindowTitle(QStringLiteral("训练码本的管理与维护"));
    setFont(chineseUiFont(10));
    setStyleSheet(MaintWindows::styleSheet() +
                  QStringLiteral("#Label1 { color: #1d3557; padding: 2px 0 4px 2px; }"
                                 "#lblPending { color: #9a5b00; }"));

    m_list->setObjectName(names::List1);
    m_list->setFixedWidth(150);
    m_list->setFont(chineseUiFont(10.5));
    m_title->setObjectName(names::Label1);
    m_title->setFont(chineseUiFont(13, true));

    m_grid->setObjectName(names::DBGrid1);
    m_grid->setModel(&m_model);
    m_grid->setItemDelegate(new GridDelegate(m_grid));
    m_grid->setFont(chineseUiFont(11));
    m_grid->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_grid->setAlternatingRowColors(false);
    m_grid->verticalHeader()->setDefaultSectionSize(26);
    m_grid->verticalHeader()->setFixedWidth(26);
    m_grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_grid->horizontalHeader()->setHighlightSections(false);
    m_grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_grid->installEventFilter(this);
    // Room for the three columns, the record selector and the scroll bar.
    m_grid->setFixedWidth(kColumnWidths[0] + kColumnWidths[1] + kColumnWidths[2] + 26 +
                          kScrollBarWidth + 2 * m_grid->frameWidth());

    m_readOnly->setObjectName(names::Option1);
    m_writable->setObjectName(names::Option2);
    auto* state = new QGroupBox(QStringLiteral("状态"), this);
    state->setObjectName(names::Frame1);
    auto* stateLayout = new QHBoxLayout(state);
    stateLayout->addWidget(m_readOnly);
    stateLayout->addWidget(m_writable);

    m_first->setObjectName(names::CmdFirst);
    m_last->setObjectName(names::CmdLast);
    m_addButton->setObjectName(names::cmdAdd);
    m_delete->setObjectName(names::cmdDelete);
    m_update->setObjectName(names::CmdUpdate);
    m_exit->setObjectName(names::CmdExit);
    for (QPushButton* button : {m_first, m_last, m_addButton, m_delete, m_update, m_exit}) {
        // Without autoDefault, Enter typed in the grid does not press whichever button last had
        // the focus.
        button->setAutoDefault(false);
        button->setMinimumWidth(120);
    }

    m_pending->setObjectName(names::lblPending);
    m_pending->setText(QStringLiteral("有修改尚未储存"));
    m_pending->setWordWrap(true);
    m_pending->setAlignment(Qt::AlignCenter);
    m_pending->setVisible(false);

    auto* bookHeading = new QLabel(QStringLiteral("码本"), this);
    bookHeading->setObjectName(names::Label2);
    bookHeading->setProperty("heading", true);
    auto* right = new QVBoxLayout;
    right->setSpacing(8);
    right->addWidget(state);
    right->addSpacing(6);
    right->addWidget(m_first);
    right->addWidget(m_last);
    right->addSpacing(6);
    right->addWidget(m_addButton);
    right->addWidget(m_delete);
    right->addWidget(m_update);
    right->addWidget(m_pending);
    right->addStretch(1);
    right->addWidget(m_exit);
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(14, 10, 14, 14);
    layout->setHorizontalSpacing(14);
    layout->setVerticalSpacing(6);
    layout->addWidget(bookHeading, 0, 0, Qt::AlignLeft | Qt::AlignBottom);
    layout->addWidget(m_title, 0, 1, Qt::AlignLeft | Qt::AlignBottom);
    layout->addWidget(m_list, 1, 0);
    layout->addWidget(m_grid, 1, 1);
    layout->addLayout(right, 1, 2);
    layout->setRowStretch(1, 1);
    // The width follows the layout's hint, and the height is fixed at 520.
    setFixedSize(sizeHint().width(), 520);

    // chooseBook may put the list back on the previous row.
    connect(m_list, &QListWidget::currentRowChanged, this, &CodeBookEditor::chooseBook);
    connect(m_readOnly, &QRadioButton::clicked, this, [this] { setWritable(false); });
    connect(m_writable, &QRadioButton::clicked, this, [this] { setWritable(true); });
    connect(m_first, &QPushButton::clicked, this, [this] { moveToRow(0); });
    // For an empty grid this passes -1, which moveToRow ignores because the model has no rows.
    connect(m_last, &QPushButton::clicked, this, [this] { moveToRow(m_model.rowCount() - 1); });
    connect(m_addButton, &QPushButton::clicked, this, &CodeBookEditor::addEntry);
    connect(m_delete, &QPushButton::clicked, this, &CodeBookEditor::deleteRows);
    connect(m_update, &QPushButton::clicked, this, &CodeBookEditor::store);
    connect(m_exit, &QPushButton::clicked, this, &CodeBookEditor::reject);
    // updatePending is connected to every kind of model change, so the label tracks isDirty.
    connect(&m_model, &CodeBookGridModel::changeRefused, this, &CodeBookEditor::changeRefused);
    connect(&m_model, &QAbstractItemModel::modelReset, this, &CodeBookEditor::updatePending);
    connect(&m_model, &QAbstractItemModel::dataChanged, this, &CodeBookEditor::updatePending);
    connect(&m_model, &QAbstractItemModel::rowsInserted, this, &CodeBookEditor::updatePending);
    connect(&m_model, &QAbstractItemModel::rowsRemoved, this, &CodeBookEditor::updatePending);

    HelpBook::offerOnF1(context, *this);
    centreOnScreen(*this);

    // Load: the window's own handle on the code-book file, the catalogue,
    // the first book.
    QString error;
    // The window opens its own Database handle. error is filled by whichever of the open and the
    // catalogue read fails.
    auto db = Database::open(m_context.appFolder + QStringLiteral("qxdb.dat"), &error);
    std::optional<std::vector<CatalogueEntry>> books;
    if (db)
        books = readCatalogue(*db, &error);
    if (!books) {
        // After failDatabase the window closes instead of showing. setWritable(false) still leaves
        // the controls disabled, because the model has no book.
        failDatabase(m_context, error);
        setWritable(false);
        return;
    }
    m_db = *db;
    m_books = std::move(*books);
    for (const CatalogueEntry& book : m_books)
        m_list->addItem(book.showName);
    // Setting row 0 emits currentRowChanged(0). Since m_book is still -1 and the model is clean,
    // chooseBook goes straight on to selectBook.
    if (!m_books.empty())
        m_list->setCurrentRow(0); // selects the book
    else
        setWritable(false);
}

// m_grid is a child widget, which QObject would delete only after m_model, a member, is already
// destroyed. Deleting it here keeps the view from touching a destroyed model.
CodeBookEditor::~CodeBookEditor() {
    // The grid goes before the model it shows.
    delete m_grid;
    m_grid = nullptr;
}

// Delete is swallowed on the grid even in a read-only book, so there it does nothing. While a cell
// is being edited, the key goes to the editor instead.
bool CodeBookEditor::eventFilter(QObject* watched, QEvent* event) {
    // The Delete key on the grid (not in a cell being edited) deletes the
    // selected rows while the book is writable.
    if (watched == m_grid && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete &&
        !static_cast<GridView*>(m_grid)->isEditing()) {
        if (m_model.isWritable())
            deleteRows();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// Asking for the same row returns at once, and so does the put-back row. Negative rows are
// ignored. If the user keeps editing, the list row is restored with signals blocked, so chooseBook
// is not entered again.
void CodeBookEditor::chooseBook(int row) {
    if (row == m_book || row < 0 || row >= int(m_books.size()))
        return;
    if (!settlePendingChanges()) {
        // Stay with the book being edited.
        const QSignalBlocker blocker(m_list);
        m_list->setCurrentRow(m_book);
        return;
    }
    selectBook(row);
}

// The first setWritable(false) closes any open editor before the model is reopened. The second
// runs after the open, so the 可写 button follows whether the new book loaded.
void CodeBookEditor::selectBook(int row) {
    m_book = row;
    setWritable(false);
    const CatalogueEntry& book = m_books[size_t(row)];
    m_title->setText(book.showName);
    QString error;
    if (!m_model.open(m_db, book.showName, book.actualName, &error)) {
        // A name that is not one of the twelve books shows no grid.
        if (CodeBookQueries::gridQuery(book.showName))
            m_context.dialogs().message(this, MaintWindows::databaseErrorText(error),
                                        MaintWindows::messageCaption(),
                                        DialogService::Icon::Critical);
    }
    applyColumnLayout();
    setWritable(false);
}

// Sets each grid column to its pixel width from kColumnWidths. It runs after every open and store.
void CodeBookEditor::applyColumnLayout() {
    for (int column = 0; column < CodeBookGridModel::ColumnCount; ++column)
        m_grid->horizontalHeader()->resizeSection(column, kColumnWidths[column]);
}

// A book must be open to be writable. Any editor still open commits under the old mode first, and
// a refusal there shows its message. When writable, any key press starts editing the current cell.
void CodeBookEditor::setWritable(bool writable) {
    writable = writable && m_model.hasBook();
    finishEditing();
    m_model.setWritable(writable);
    m_readOnly->setChecked(!writable);
    m_writable->setChecked(writable);
    m_writable->setEnabled(m_model.hasBook());
    m_addButton->setEnabled(writable);
    m_delete->setEnabled(writable);
    m_update->setEnabled(writable);
    m_grid->setEditTriggers(
        writable ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                       QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked
                 : QAbstractItemView::NoEditTriggers);
    m_grid->setFocus();
}

// commitOpenEditor can make the model emit changeRefused synchronously, which sets m_refused. The
// message is then shown here at once, and showRefusedMessage clears the flag, so the queued
// callback shows nothing.
bool CodeBookEditor::finishEditing() {
    static_cast<GridView*>(m_grid)->commitOpenEditor();
    if (m_refused) {
        showRefusedMessage();
        return false;
    }
    return true;
}

// Keeps the current column, or uses column 0 when there is no current index (column -1). Callers
// pass rows within the model.
void CodeBookEditor::moveToRow(int row) {
    if (m_model.rowCount() == 0)
        return;
    const int column = std::max(m_grid->currentIndex().column(), 0);
    m_grid->setCurrentIndex(m_model.index(row, column));
    m_grid->scrollTo(m_model.index(row, column));
    m_grid->setFocus();
}

// The one entry dialog is reused: it is cleared, sized to fit, centred over this window and run
// modally. The book is then made writable whatever button closed the dialog.
void CodeBookEditor::addEntry() {
    if (!m_model.hasBook())
        return;
    finishEditing();
    m_add->clearBoxes();
    m_add->adjustSize();
    m_add->move(geometry().center() - m_add->rect().center());
    m_context.runModal(*m_add);
    setWritable(true);

    const QString code = m_add->code();
    const QString text = m_add->text();
    // The code and text are checked against the rule named by the open book before anything is
    // added.
    if (!EntryFitsTable(code, text, m_model.ruleName())) {
        m_context.dialogs().message(this, QStringLiteral("输入非法，无法增加记录！"),
                                    MaintWindows::messageCaption(), DialogService::Icon::Critical);
        return;
    }
    QString error;
    const auto row = m_model.addEntry(code, text, &error);
    if (!row) {
        m_context.dialogs().message(this, MaintWindows::databaseErrorText(error),
                                    MaintWindows::messageCaption(), DialogService::Icon::Critical);
        return;
    }
    m_context.dialogs().message(this, QStringLiteral("添加成功，请点击 储存 以保存结果！"),
                                MaintWindows::messageCaption(), DialogService::Icon::Information);
    // addEntry returned the new entry's row, and the grid moves to it.
    moveToRow(*row);
}

// Each selected cell adds its row, and the set drops duplicates and sorts them. With no selection,
// the current row is used.
void CodeBookEditor::deleteRows() {
    if (!m_model.isWritable())
        return;
    finishEditing();
    std::set<int> rows;
    for (const QModelIndex& index : m_grid->selectionModel()->selectedIndexes())
        rows.insert(index.row());
    if (rows.empty() && m_grid->currentIndex().isValid())
        rows.insert(m_grid->currentIndex().row());
    // From the bottom up, so the rows above keep their places.
    for (auto it = rows.rbegin(); it != rows.rend(); ++it)
        m_model.removeRows(*it, 1);
    // For example, deleting rows {2, 5} of 7 removes 5 and then 2, leaving 5 rows. The grid then
    // goes to min(2, 4) = 2.
    if (!rows.empty() && m_model.rowCount() > 0)
        moveToRow(std::min(*rows.begin(), m_model.rowCount() - 1));
    m_grid->setFocus();
}

// After a successful store, the book returns to read-only with the grid on its last row.
void CodeBookEditor::store() {
    if (!storeChanges())
        return;
    applyColumnLayout();
    setWritable(false);
    moveToRow(m_model.rowCount() - 1);
}

// An editor refusal, the first row that breaks the book's rule, or a failed submit each stop the
// store. The first two show the field-error message, and the third shows the database error.
bool CodeBookEditor::storeChanges() {
    if (!finishEditing())
        return false;
    if (const auto unfit = m_model.firstUnfitRow()) {
        moveToRow(*unfit);
        m_refused = true;
        showRefusedMessage();
        return false;
    }
    QString error;
    if (!m_model.submitAll(&error)) {
        m_context.dialogs().message(this,
                                    QStringLiteral("储存失败，码本没有改变。\r\n（%1）").arg(error),
                                    MaintWindows::messageCaption(), DialogService::Icon::Critical);
        return false;
    }
    return true;
}

// The answer defaults to Yes. Yes succeeds only if the store does. No reverts every change.
// Cancel, or closing the box, keeps the current book. The name is empty while no book is chosen.
bool CodeBookEditor::settlePendingChanges() {
    if (!finishEditing())
        return false;
    if (!m_model.isDirty())
        return true;
    const QString name = m_book >= 0 ? m_books[size_t(m_book)].showName : QString();
    const auto answer = m_context.dialogs().message(
        this,
        QStringLiteral("码本“%1”有修改尚未储存，要储存吗？\r\n"
                       "储存点击是(Y)，放弃修改点击否(N)，继续编辑点击取消。")
            .arg(name),
        MaintWindows::messageCaption(), DialogService::Icon::Question,
        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes);
    if (answer == QMessageBox::Yes)
        return storeChanges();
    if (answer == QMessageBox::No) {
        m_model.revertAll();
        return true;
    }
    m_grid->setFocus();
    return false;
}

// When loading failed there is nothing to settle, so the window closes without asking.
void CodeBookEditor::reject() {
    if (!loadFailed() && !settlePendingChanges())
        return;
    MaintDialog::reject();
}

// m_refused keeps repeated refusals in one burst down to one message. A single-shot timer of 0
// runs after the current event handling has finished.
void CodeBookEditor::changeRefused() {
    // The message waits until the editor has closed: a message box shown
    // while the editor loses the focus would make it commit again.
    if (m_refused)
        return;
    m_refused = true;
    QTimer::singleShot(0, this, [this] {
        if (m_refused)
            showRefusedMessage();
    });
}

// The flag is cleared first, so neither the queued callback nor finishEditing shows the message a
// second time.
void CodeBookEditor::showRefusedMessage() {
    m_refused = false;
    m_context.dialogs().message(
        this, QStringLiteral("字段值输入错误，请检查！\r\n可能是长度不正确或者包含非法字符！"),
        MaintWindows::messageCaption(), DialogService::Icon::Critical);
    m_grid->setFocus();
}

void CodeBookEditor::updatePending() {
    m_pending->setVisible(m_model.isDirty());
}
