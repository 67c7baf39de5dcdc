/*
 * Builds the dialog that takes one new code-book entry: a code box of at most six digits and a
 * text box of at most eight characters. The code box is guarded by the input-method and keypad
 * filters, a KeyFilter and a validator. The caller clears the boxes, runs the dialog modally, then
 * reads code() and text(). OK hides it with both texts kept, while reject empties them first.
 */
#include "windows/codebook/CodeBookEntryDialog.h"
#include "windows/app/HelpBook.h"
#include "windows/codebook/CodeBookEntryDialogNames.h"

#include "windows/codebook/MaintWindows.h"

#include "platform/ChineseUi.h"
#include "platform/KeyboardFilters.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace names = CodeBookEntryDialogNames;

CodeBookEntryDialog::CodeBookEntryDialog(TesselContext& context, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint)
    , m_code(new QLineEdit(this))
    , m_text(new QLineEdit(this))
    , m_ok(new QPushButton(QStringLiteral("确  定"), this))
    , m_quit(new QPushButton(QStringLiteral("关  闭"), this)) {
    setObjectName(names::frmAddmb);
    setWindowTitle(QStringLiteral("增加记录"));
    setFont(chineseUiFont(10.5));
    setStyleSheet(MaintWindows::styleSheet() +
                  QStringLiteral("QLineEdit { min-height: 26px; padding: 0 4px; }"));

    m_code->setObjectName(names::TxtSrm);
    m_code->setMaxLength(6);
    // Codes are typed with the input method off, keypad included.
    NoInputMethodFilter::installOn(m_code);
    m_code->installEventFilter(new KeyFilter(QStringLiteral("0123456789"), true, m_code));
    KeypadDigitFilter::installOn(m_code);
    // The validator accepts only up to six '0' to '9' digits, so text that gets past the key
    // filters still cannot enter other characters.
    m_code->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,6}")), m_code));
    m_text->setObjectName(names::TxtZiCi);
    m_text->setMaxLength(8);

    auto* codeLabel = new QLabel(QStringLiteral("输入编码："), this);
    codeLabel->setObjectName(names::Label1);
    codeLabel->setBuddy(m_code);
    auto* hint = new QLabel(QStringLiteral("（0至9的数字）"), this);
    hint->setObjectName(names::Label3);
    hint->setStyleSheet(QStringLiteral("color: #d00000;"));
    auto* textLabel = new QLabel(QStringLiteral("输入字词："), this);
    textLabel->setObjectName(names::Label2);
    textLabel->setBuddy(m_text);

    m_ok->setObjectName(names::CmdOk);
    // As the default button, OK is pressed by Enter in either box.
    m_ok->setDefault(true);
    m_quit->setObjectName(names::CmdQuit);
    for (QPushButton* button : {m_ok, m_quit})
        button->setMinimumWidth(96);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_quit, &QPushButton::clicked, this, &CodeBookEntryDialog::reject);

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(12);
    grid->addWidget(codeLabel, 0, 0);
    grid->addWidget(m_code, 0, 1);
    grid->addWidget(hint, 0, 2);
    grid->addWidget(textLabel, 1, 0);
    grid->addWidget(m_text, 1, 1);
    grid->setColumnMinimumWidth(1, 170);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_quit);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(22, 20, 22, 16);
    layout->setSpacing(18);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    // The dialog takes the layout's size hint and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    HelpBook::offerOnF1(context, *this);
}

CodeBookEntryDialog::~CodeBookEntryDialog() = default;

QString CodeBookEntryDialog::code() const {
    return m_code->text();
}

QString CodeBookEntryDialog::text() const {
    return m_text->text();
}

void CodeBookEntryDialog::clearBoxes() {
    m_code->clear();
    m_text->clear();
    m_code->setFocus();
}

// Both boxes are emptied before hiding, so after closing, code() and text() return empty strings.
void CodeBookEntryDialog::reject() {
    m_code->clear();
    m_text->clear();
    QDialog::reject();
}
