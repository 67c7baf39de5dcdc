/*
 * Two dialogs for adding custom words: the list shows candidate words with proposed codes, and the
 * code dialog edits one word's code. The list takes its candidates from the shared state's unknown
 * words and the test text's uncoded words. A click on a row runs the code dialog modally through
 * the context, with the public ExchangeText string carrying the word in and the code out. The OK
 * button hands each acceptable row to the state's word store and reports the counts.
 */
#include "windows/CustomWordListDialog.h"
#include "windows/CustomWordListDialogNames.h"

#include "logic/CustomWords.h"
#include "windows/CleaveContext.h"
#include "windows/WindowLook.h"

#include "platform/KeyboardFilters.h"
#include "platform/Screen.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace names = CustomWordListDialogNames;

CustomWordCodeDialog::CustomWordCodeDialog(QString& exchangeText, QWidget* parent)
    : QDialog(parent)
    , m_exchange(exchangeText)
    , m_txtCode(new QLineEdit(this)) {
    setObjectName(names::dlgZdyCode);
    setWindowTitle(QStringLiteral("自定义编码"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFont(WindowLook::uiFont(11));
    // The label shows the word that came in through exchangeText; the code box itself starts
    // empty.
    auto* lblZdyWord = new QLabel(
        QStringLiteral("\"%1\" 是自定义词。\r\n请修改其自定义编码：").arg(exchangeText), this);
    lblZdyWord->setObjectName(names::lblZdyWord);
    m_txtCode->setObjectName(names::txtCode);
    m_txtCode->setMaxLength(CustomWords::kMaxCodeDigits);
    m_txtCode->setToolTip(QStringLiteral("自定义编码的最大长度为6位数位"));
    m_txtCode->setContextMenuPolicy(Qt::NoContextMenu);
    // ValiText: digits and backspace only; other keys beep.
    m_txtCode->installEventFilter(new KeyFilter(QStringLiteral("0123456789"), true, m_txtCode));
    // Digits reach the box as digits whatever input method is on.
    NoInputMethodFilter::installOn(m_txtCode);
    auto* cmdOK = new QPushButton(QStringLiteral("确    定"), this);
    cmdOK->setObjectName(names::cmdOK);
    cmdOK->setDefault(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(18, 16, 18, 14);
    layout->addWidget(lblZdyWord);
    layout->addWidget(m_txtCode);
    layout->addWidget(cmdOK, 0, Qt::AlignRight);
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
    adjustSize();
    centreOnScreen(*this);
}

CustomWordCodeDialog::~CustomWordCodeDialog() = default;

// Accept, reject and the title-bar button all pass through done(), so the box text always goes
// back; a box left empty gives an empty string, which editCode takes as "keep the old code".
void CustomWordCodeDialog::done(int result) {
    // Whichever way it closes, the box's code goes back.
    m_exchange = m_txtCode->text();
    QDialog::done(result);
}

CustomWordListDialog::CustomWordListDialog(CleaveContext& context, QWidget* parent)
    : QDialog(parent)
    , m_context(context)
    , m_gridWordList(new QTableWidget(0, 2, this))
    , m_lblEmpty(new QLabel(QStringLiteral("文本中的词都有编码，没有要加入的自定义词。"), this))
    , m_cmdDelete(new QPushButton(QStringLiteral("删除此行(&D)"), this)) {
    setObjectName(names::dlgZdyWordList);
    setWindowTitle(QStringLiteral("自定义词列表"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFont(WindowLook::uiFont(10));
    auto* Label1 = new QLabel(QStringLiteral("自定义词列表："), this);
    Label1->setObjectName(names::Label1);
    m_gridWordList->setObjectName(names::gridWordList);
    m_gridWordList->setToolTip(QStringLiteral("单击修改自定义编码"));
    m_gridWordList->setHorizontalHeaderLabels(
        {QStringLiteral("文      字"), QStringLiteral("自定义编码")});
    m_gridWordList->verticalHeader()->setDefaultSectionSize(26);
    // Integer division gives 2500 / 15 = 166 and 1500 / 15 = 100 pixels; the last column then
    // stretches to the table's width.
    m_gridWordList->setColumnWidth(0, 2500 / 15);
    m_gridWordList->setColumnWidth(1, 1500 / 15);
    m_gridWordList->horizontalHeader()->setStretchLastSection(true);
    m_lblEmpty->setObjectName(names::lblEmpty);
    m_lblEmpty->setWordWrap(true);
    m_lblEmpty->hide();
    // Cells are never edited in place; a click reaches editCode through cellClicked instead.
    m_gridWordList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_gridWordList->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_gridWordList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_cmdDelete->setObjectName(names::cmdDelete);
    m_cmdDelete->setToolTip(QStringLiteral("不加入选中的词"));
    auto* OKButton = new QPushButton(QStringLiteral("确    定"), this);
    OKButton->setObjectName(names::OKButton);
    for (QPushButton* b : {m_cmdDelete, OKButton}) {
        b->setMinimumSize(110, 32);
        // With neither button default, pressing Enter fires neither delete nor add.
        b->setAutoDefault(false);
    }
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_cmdDelete);
    buttons->addStretch();
    buttons->addWidget(OKButton);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 14, 16, 14);
    layout->addWidget(Label1);
    layout->addWidget(m_gridWordList, 1);
    layout->addWidget(m_lblEmpty);
    layout->addLayout(buttons);
    resize(340, 380);

    connect(m_gridWordList, &QTableWidget::cellClicked, this,
            [this](int row, int) { editCode(row); });
    connect(m_cmdDelete, &QPushButton::clicked, this, &CustomWordListDialog::deleteRow);
    connect(OKButton, &QPushButton::clicked, this, &CustomWordListDialog::addWords);

    // The candidates: the unknown words of the pre-split window, then those
    // of the test text.
    CleaveState& state = m_context.state;
    QString words = state.unknownWords;
    // The test text's uncoded words join the list only when there is a test text and the code
    // lookup opens; otherwise the list holds just the pre-split words.
    if (!state.testText.isEmpty()) {
        if (const auto lookup = state.openCodeLookup())
            words += CustomWords::uncodedWords(state.testText, state.textTags, *lookup);
    }
    setWords(words);
    centreOnScreen(*this);
}

CustomWordListDialog::~CustomWordListDialog() = default;

void CustomWordListDialog::setWords(const QString& words) {
    // ExchangeText keeps the raw word string until editCode or addWords overwrites it.
    ExchangeText = words;
    // Repeated words give one row each.
    const QStringList pieces = CustomWords::distinctWords(words);
    m_gridWordList->setRowCount(int(pieces.size()));
    for (int row = 0; row < int(pieces.size()); ++row) {
        const QString& w = pieces[row];
        // A word with an uncoded character says which one; a word without
        // an automatic code otherwise shows ten zeros. Either is to be
        // changed, and neither is stored as it stands.
        const auto proposal = CustomWords::proposeCode(w, m_context.state.wordSeg());
        QString code = proposal.code;
        if (!proposal.uncoded.isEmpty())
            code = CustomWords::noCodeNote(proposal.uncoded);
        else if (code.isEmpty())
            code = QStringLiteral("0000000000");
        m_gridWordList->setItem(row, 0, new QTableWidgetItem(w));
        m_gridWordList->setItem(row, 1, new QTableWidgetItem(code));
    }
    updateEmptyList();
}

void CustomWordListDialog::updateEmptyList() {
    const bool empty = m_gridWordList->rowCount() == 0;
    m_lblEmpty->setVisible(empty);
    m_cmdDelete->setEnabled(!empty);
}

void CustomWordListDialog::editCode(int row) {
    // cellClicked gives only valid rows, but editCode is public, so an out-of-range row is
    // ignored.
    if (row < 0 || row >= m_gridWordList->rowCount())
        return;
    ExchangeText = m_gridWordList->item(row, 0)->text();
    CustomWordCodeDialog code(ExchangeText, this);
    m_context.runModal(code);
    // An empty result, from a code box left empty, keeps the row's previous code.
    if (!ExchangeText.isEmpty())
        m_gridWordList->item(row, 1)->setText(ExchangeText);
}

void CustomWordListDialog::deleteRow() {
    // currentRow is −1 when no row is current; nothing is removed then, but the empty check runs
    // either way.
    const int row = m_gridWordList->currentRow();
    if (row >= 0)
        m_gridWordList->removeRow(row);
    updateEmptyList();
}

void CustomWordListDialog::addWords() {
    // Nothing listed, nothing to add or to report.
    if (m_gridWordList->rowCount() == 0) {
        accept();
        return;
    }
    int added = 0;
    QStringList refused;
    // Rows go top to bottom. Example: three rows where the first has the ten zeros, the second
    // gets 0 from addWord and the third another non-negative result; the message reads "1 条…" and
    // names the first word as refused, and the third is neither counted nor refused.
    for (int row = 0; row < m_gridWordList->rowCount(); ++row) {
        const QString word = m_gridWordList->item(row, 0)->text();
        const QString code = m_gridWordList->item(row, 1)->text();
        // A word whose code is not 1 to 6 digits (the ten zeros among them)
        // is not stored.
        if (!CustomWords::refusal(word, code).isEmpty()) {
            refused.push_back(word);
            continue;
        }
        const int r = m_context.state.wordSeg().addWord(code, word);
        // −1 stops at once: the error is shown, no summary follows and the dialog stays open.
        if (r == -1) {
            m_context.dialogs().message(this, CustomWords::resultMessage(-1, word),
                                        CleaveContext::caption(), DialogService::Icon::Critical);
            return;
        }
        if (r == 0)
            ++added;
    }
    QString text = QString::number(added) + QStringLiteral(" 条自定义词成功加入自定义词库！");
    if (!refused.isEmpty())
        text += QStringLiteral("\n以下的词编码不是1到6位数字，没有加入：%1")
                    .arg(refused.join(QStringLiteral("、")));
    m_context.dialogs().message(this, text, CleaveContext::caption(),
                                DialogService::Icon::Information);
    // ExchangeText is emptied before the dialog accepts.
    ExchangeText.clear();
    accept();
}
