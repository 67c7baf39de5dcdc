/*
 * Edits the list of filter symbols held in a FilterList bound to the application folder and keeps
 * a QListWidget in step with it, so that row i of the widget shows entry i of the list. The
 * constructor loads the list together with its backup and fills the widget. After that, each add
 * or delete goes to the FilterList first and changes the widget only when that call succeeds. 取消
 * restores the backup before rejecting, and done drops the backup on every close path.
 * updateButtons runs again on every text or row change to enable or disable the two edit buttons.
 */
#include "windows/FilterListWindow.h"
#include "windows/FilterListWindowNames.h"

#include "windows/CleaveContext.h"
#include "windows/WindowLook.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace names = FilterListWindowNames;

FilterListWindow::FilterListWindow(CleaveContext& context, QWidget* parent)
    : QDialog(parent)
    , m_context(context)
    , m_filters(context.state.appFolder)
    , m_txtSymbol(new QLineEdit(this))
    , m_txtSymbolSpe(new QLineEdit(this))
    , m_listofFilters(new QListWidget(this))
    , m_cmdAddFilter(new QPushButton(QStringLiteral("增加(&A)"), this))
    , m_cmdDelFilter(new QPushButton(QStringLiteral("删除(&D)"), this))
    , m_cmdOK(new QPushButton(QStringLiteral("确定(&O)"), this))
    , m_cmdCancel(new QPushButton(QStringLiteral("取消(&C)"), this)) {
    setObjectName(names::frmDefFilter);
    setWindowTitle(QStringLiteral("自定义过滤符号"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFont(WindowLook::uiFont(10));
    m_txtSymbol->setObjectName(names::txtSymbol);
    m_txtSymbolSpe->setObjectName(names::txtSymbolSpe);
    m_listofFilters->setObjectName(names::listofFilters);
    m_cmdAddFilter->setObjectName(names::cmdAddFilter);
    m_cmdDelFilter->setObjectName(names::cmdDelFilter);
    m_cmdOK->setObjectName(names::cmdOK);
    m_cmdCancel->setObjectName(names::cmdCancel);

    // The symbol box takes at most 4 characters and the description box at most 6; the line edits
    // cut off longer input instead of reporting it.
    m_txtSymbol->setMaxLength(4);
    m_txtSymbol->setAlignment(Qt::AlignCenter);
    m_txtSymbol->setFixedWidth(90);
    m_txtSymbolSpe->setMaxLength(6);
    m_listofFilters->setFont(WindowLook::uiFont(11));
    for (QPushButton* b : {m_cmdAddFilter, m_cmdDelFilter, m_cmdOK, m_cmdCancel}) {
        b->setMinimumSize(100, 30);
        // With auto-default off on all four buttons, a button is not pressed by Enter just because
        // it has the focus.
        b->setAutoDefault(false);
    }

    auto* symbolLabel = new QLabel(QStringLiteral("输入符号："), this);
    auto* descriptionLabel = new QLabel(QStringLiteral("输入符号的说明："), this);
    auto* listLabel = new QLabel(QStringLiteral("已定义的过滤符号："), this);
    auto* side = new QVBoxLayout;
    side->addWidget(m_cmdAddFilter);
    side->addWidget(m_cmdDelFilter);
    side->addStretch();
    side->addWidget(m_cmdOK);
    side->addWidget(m_cmdCancel);
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(16, 14, 16, 14);
    grid->setHorizontalSpacing(12);
    grid->addWidget(symbolLabel, 0, 0);
    grid->addWidget(m_txtSymbol, 0, 1, Qt::AlignLeft);
    grid->addWidget(descriptionLabel, 1, 0);
    grid->addWidget(m_txtSymbolSpe, 1, 1);
    grid->addWidget(listLabel, 2, 0, 1, 2);
    grid->addWidget(m_listofFilters, 3, 0, 1, 2);
    // The button column covers all four grid rows, so it stands beside both text boxes and the
    // list.
    grid->addLayout(side, 0, 2, 4, 1);
    grid->setRowStretch(3, 1);
    resize(440, 400);

    connect(m_txtSymbol, &QLineEdit::textChanged, this, &FilterListWindow::updateButtons);
    connect(m_txtSymbolSpe, &QLineEdit::textChanged, this, &FilterListWindow::updateButtons);
    connect(m_listofFilters, &QListWidget::currentRowChanged, this,
            &FilterListWindow::updateButtons);
    connect(m_cmdAddFilter, &QPushButton::clicked, this, &FilterListWindow::addFilter);
    connect(m_cmdDelFilter, &QPushButton::clicked, this, &FilterListWindow::deleteFilter);
    // 确定 only accepts, because each add and delete has already written the list; accept passes
    // through done, which drops the backup.
    connect(m_cmdOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cmdCancel, &QPushButton::clicked, this, &FilterListWindow::cancel);

    // Load: the list from "filter.dat" (created empty when missing), and the
    // backup that 取消 restores, taken each time the window opens.
    QString error;
    // A load failure is reported, but the window still opens and shows whatever entries the list
    // holds.
    if (!m_filters.loadWithBackup(&error))
        reportError(error);
    m_listofFilters->addItems(m_filters.entries());
    // No row starts current, so 删除 stays disabled until the learner picks an entry.
    m_listofFilters->setCurrentRow(-1);
    updateButtons();
}

FilterListWindow::~FilterListWindow() {
    m_filters.dropBackup();
}

// 增加 needs both a symbol and a description. 删除 needs a current row that is also selected, because
// a current item can remain after clearSelection.
void FilterListWindow::updateButtons() {
    m_cmdAddFilter->setEnabled(!m_txtSymbol->text().isEmpty() && !m_txtSymbolSpe->text().isEmpty());
    m_cmdDelFilter->setEnabled(m_listofFilters->currentRow() >= 0 &&
                               m_listofFilters->currentItem() &&
                               m_listofFilters->currentItem()->isSelected());
}

void FilterListWindow::reportError(const QString& error) {
    m_context.dialogs().message(this,
                                QStringLiteral("过滤符号文件“filter.dat”无法保存：%1").arg(error),
                                CleaveContext::caption(), DialogService::Icon::Warning);
}

void FilterListWindow::addFilter() {
    QString error;
    // Whatever the result, the code below clears both boxes and puts the focus back on the symbol
    // box, so a duplicate or a failed entry must be typed again.
    switch (m_filters.add(m_txtSymbol->text(), m_txtSymbolSpe->text(), &error)) {
    case FilterList::AddResult::Duplicate:
        m_context.dialogs().message(this, FilterList::duplicateMessage(), CleaveContext::caption(),
                                    DialogService::Icon::Warning);
        break;
    case FilterList::AddResult::Failed:
        reportError(error);
        break;
    case FilterList::AddResult::Added:
        // This relies on a successful add placing the new entry last, which keeps the widget rows
        // aligned with the list.
        m_listofFilters->addItem(m_filters.entries().back());
        break;
    }
    m_txtSymbol->setFocus();
    m_txtSymbol->clear();
    m_txtSymbolSpe->clear();
}

void FilterListWindow::deleteFilter() {
    // Row -1 means nothing is current; the list is left untouched.
    const int row = m_listofFilters->currentRow();
    if (row < 0)
        return;
    QString error;
    // The entry is removed from the list first; if that fails, the widget keeps its row, so the
    // two stay in step.
    if (!m_filters.remove(row, &error)) {
        reportError(error);
        return;
    }
    // takeItem hands over ownership of the item, so it must be deleted here.
    delete m_listofFilters->takeItem(row);
    // 删除 is disabled directly here rather than left to wait for a row-change signal.
    m_listofFilters->clearSelection();
    m_listofFilters->setCurrentRow(-1);
    m_cmdDelFilter->setEnabled(false);
}

void FilterListWindow::cancel() {
    QString error;
    // If the restore fails, the error is shown but the window still closes as rejected.
    if (!m_filters.restoreBackup(&error))
        reportError(error);
    reject();
}

// done is reached on accept, reject and the title-bar close alike, so the backup is dropped on
// each way out; after 取消 the restore has already run before this.
void FilterListWindow::done(int result) {
    m_filters.dropBackup();
    QDialog::done(result);
}
