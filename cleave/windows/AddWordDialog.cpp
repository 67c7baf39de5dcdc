/*
 * Builds the dialog that adds a word of the learner's own to the segmenter's custom words. Loading
 * a word list fills the read-only text box in place of the help label. A left-button release there
 * queues takeSelection, which appends the selection to the word box. Each change to the word runs
 * wordChanged, which fills the code box from CustomWords::proposeCode. The add button stays
 * enabled only while both boxes hold text. addWord checks CustomWords::refusal before handing the
 * pair to wordSeg().addWord and reporting the outcome.
 */
#include "windows/AddWordDialog.h"
#include "windows/AddWordDialogNames.h"

#include "logic/CustomWords.h"
#include "windows/CleaveContext.h"
#include "windows/WindowLook.h"

#include "platform/KeyboardFilters.h"
#include "platform/Screen.h"
#include "platform/TextFile.h"
#include "platform/UserFile.h"

#include <QApplication>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace names = AddWordDialogNames;

// Every widget is parented to the dialog, so Qt deletes them with it; the context is held by
// reference and must outlive the dialog.
AddWordDialog::AddWordDialog(CleaveContext& context, QWidget* parent)
    : QDialog(parent)
    , m_context(context)
    , m_txtResult(new QPlainTextEdit(this))
    , m_lblTips(new QLabel(helpText(), this))
    , m_txtWord(new QLineEdit(this))
    , m_txtCode(new QLineEdit(this))
    , m_cmdModiRes(new QPushButton(QStringLiteral("从分词结果引入"), this))
    , m_cmdAddWord(new QPushButton(QStringLiteral("加入自定义词库"), this))
    , m_cmdExit(new QPushButton(QStringLiteral("退      出"), this)) {
    setObjectName(names::DlgAddWord);
    setWindowTitle(QStringLiteral("添加自定义词"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    m_txtResult->setObjectName(names::txtResult);
    m_lblTips->setObjectName(names::lblTips);
    m_txtWord->setObjectName(names::txtWord);
    m_txtCode->setObjectName(names::txtCode);
    m_cmdModiRes->setObjectName(names::cmdModiRes);
    m_cmdAddWord->setObjectName(names::cmdAddWord);
    m_cmdExit->setObjectName(names::cmdExit);
    auto* lblword = new QLabel(QStringLiteral("自定义词："), this);
    lblword->setObjectName(names::lblword);
    auto* lblcode = new QLabel(QStringLiteral("自定义编码："), this);
    lblcode->setObjectName(names::lblcode);

    m_txtResult->setReadOnly(true);
    m_txtResult->setToolTip(QStringLiteral("拖动鼠标以选择要添加的自定义词"));
    m_txtResult->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Hidden until a word list loads, when it replaces the help label in the same panel.
    m_txtResult->hide();
    m_lblTips->setWordWrap(true);
    m_lblTips->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_txtWord->setToolTip(QStringLiteral("自定义词的最大长度为20个字"));
    m_txtCode->setToolTip(QStringLiteral("自定义编码的最大长度为6个数字"));
    m_txtCode->setMaxLength(CustomWords::kMaxCodeDigits);
    // Pasted text passes the same test as typed keys.
    m_txtCode->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9]{0,6}")), m_txtCode));
    // Starts disabled because both boxes start empty; updateAddButton keeps it in step from then
    // on.
    m_cmdAddWord->setEnabled(false);
    // No context menus on the three boxes.
    for (QWidget* box : {static_cast<QWidget*>(m_txtResult), static_cast<QWidget*>(m_txtWord),
                         static_cast<QWidget*>(m_txtCode)})
        box->setContextMenuPolicy(Qt::NoContextMenu);
    // A QPlainTextEdit takes its mouse events on the viewport, so the viewport needs the policy as
    // well as the box.
    m_txtResult->viewport()->setContextMenuPolicy(Qt::NoContextMenu);

    const QFont kai = WindowLook::kaiFont(12);
    for (QWidget* w : {static_cast<QWidget*>(m_txtResult), static_cast<QWidget*>(m_lblTips),
                       static_cast<QWidget*>(m_txtWord), static_cast<QWidget*>(m_txtCode),
                       static_cast<QWidget*>(lblword), static_cast<QWidget*>(lblcode)})
        w->setFont(kai);
    for (QPushButton* b : {m_cmdModiRes, m_cmdAddWord, m_cmdExit}) {
        b->setFont(WindowLook::uiFont(10));
        // The button face is a small picture: stretched across a wide
        // column its rounded ends would be drawn out of shape.
        b->setFixedSize(160, 34);
        // With no button auto-default, Enter in a line edit presses nothing, so it cannot add a
        // word or close the dialog by accident.
        b->setAutoDefault(false);
    }

    // The help text or the word list on a light panel, the word and its code
    // with the buttons on another, so that no text stands on the picture.
    auto* fraText = new QFrame(this);
    fraText->setObjectName(names::fraText);
    auto* textLayout = new QVBoxLayout(fraText);
    textLayout->setContentsMargins(12, 10, 12, 10);
    textLayout->addWidget(m_lblTips);
    textLayout->addWidget(m_txtResult);
    auto* fraWord = new QFrame(this);
    fraWord->setObjectName(names::fraWord);
    auto* right = new QGridLayout(fraWord);
    right->setContentsMargins(14, 12, 14, 14);
    right->setVerticalSpacing(8);
    right->addWidget(lblword, 0, 0);
    right->addWidget(m_txtWord, 1, 0);
    right->addWidget(lblcode, 2, 0);
    right->addWidget(m_txtCode, 3, 0);
    // The stretch row takes the spare height, keeping the fields at the top and the buttons at the
    // bottom.
    right->setRowStretch(4, 1);
    right->addWidget(m_cmdModiRes, 5, 0, Qt::AlignHCenter);
    right->addWidget(m_cmdAddWord, 6, 0, Qt::AlignHCenter);
    right->addWidget(m_cmdExit, 7, 0, Qt::AlignHCenter);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(16, 14, 16, 14);
    layout->setSpacing(14);
    // The 3:2 factors give the text panel three fifths of the spare width.
    layout->addWidget(fraText, 3);
    layout->addWidget(fraWord, 2);
    resize(640, 380);
    setStyleSheet(QStringLiteral(
        "QFrame#fraText { background: rgba(255, 255, 255, 215);"
        "  border: 1px solid rgba(60, 140, 110, 90); border-radius: 14px; }"
        "QFrame#fraWord { background: #eef4fa; border: 1px solid #c3d6e6; border-radius: 12px; }"
        "QLabel { color: #23402f; background: transparent; border: none; }"));

    // ValiText: digits and backspace only; other keys beep.
    m_txtCode->installEventFilter(new KeyFilter(QStringLiteral("0123456789"), true, m_txtCode));
    // Digits typed while the input method is on (it was for the word) reach
    // the box as digits.
    NoInputMethodFilter::installOn(m_txtCode);
    // The dialog watches the viewport's mouse releases; eventFilter turns them into takeSelection
    // calls.
    m_txtResult->viewport()->installEventFilter(this);
    connect(m_txtWord, &QLineEdit::textChanged, this, &AddWordDialog::wordChanged);
    connect(m_txtCode, &QLineEdit::textChanged, this, &AddWordDialog::updateAddButton);
    // loadWordList is overloaded, so qOverload<> picks the version that asks for a file; clicked's
    // bool argument is dropped.
    connect(m_cmdModiRes, &QPushButton::clicked, this, qOverload<>(&AddWordDialog::loadWordList));
    connect(m_cmdAddWord, &QPushButton::clicked, this, &AddWordDialog::addWord);
    connect(m_cmdExit, &QPushButton::clicked, this, &QDialog::reject);

    // A picture that fails to load gives a null pixmap, and the dialog then keeps its default
    // background.
    const QPixmap background(m_context.picture(101));
    if (!background.isNull())
        WindowLook::setBackground(this, background);
    WindowLook::setButtonFaces(this, m_context.picture(102), m_context.picture(103));
    centreOnScreen(*this);
}

AddWordDialog::~AddWordDialog() = default;

QString AddWordDialog::helpText() {
    return QStringLiteral(
        "\r\n\r\n    "
        "本单元帮助用户添加自定义词。用户可以选择自已输入或者对系统分词结果进行修改以形成新的"
        "自定义词，然后添加到自定义词库中。系统以后再进行分词时，将优先考虑用户自定义词。\r\n"
        "    用户打开分词结果后，在左侧的文本框中选择要添加的自定义词，它将自动出现在‘自定义词’"
        "中并允许用户进行修改，用户输入‘自定义’编码后，即可进行‘加入自定义词库’的操作。\r\n"
        "    如果要对自定义词进行查询、修改、删除等操作，请在Tessel输入法2006系统中完成。");
}

// The filter runs before the viewport handles the release, so the call is queued until the
// selection is final. The event is never consumed.
bool AddWordDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_txtResult->viewport() && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        // After the text edit has finished its selection.
        QMetaObject::invokeMethod(this, &AddWordDialog::takeSelection, Qt::QueuedConnection);
    }
    return QDialog::eventFilter(watched, event);
}

void AddWordDialog::takeSelection() {
    // Selections add up: picking "北京" and then "大学" leaves "北京大学" in the word box.
    QString picked = m_txtResult->textCursor().selectedText();
    if (picked.isEmpty())
        return;
    // Spaces are the separators loadWordList puts between words, and QTextCursor reports line
    // breaks in a selection as U+2029, so both are dropped.
    picked.remove(QLatin1Char(' '));
    picked.remove(QChar(QChar::ParagraphSeparator));
    m_txtWord->setText(m_txtWord->text() + picked);
}

void AddWordDialog::wordChanged() {
    const QString word = m_txtWord->text();
    QString note;
    // An empty word leaves the code box as it is and only clears the placeholder.
    if (!word.isEmpty()) {
        const auto proposal = CustomWords::proposeCode(word, m_context.state.wordSeg());
        // Setting the code fires textChanged, which already runs updateAddButton; the call below
        // also covers the empty-word case, where the code is not set.
        m_txtCode->setText(proposal.code);
        // The empty code box says which character needs the learner's code.
        if (!proposal.uncoded.isEmpty())
            note = CustomWords::noCodeNote(proposal.uncoded);
    }
    m_txtCode->setPlaceholderText(note);
    updateAddButton();
}

void AddWordDialog::updateAddButton() {
    m_cmdAddWord->setEnabled(!m_txtWord->text().isEmpty() && !m_txtCode->text().isEmpty());
}

void AddWordDialog::loadWordList() {
    const QString path =
        m_context.dialogs().openFileName(this, QStringLiteral("打开分词结果"), m_context.lastFolder,
                                         QStringLiteral("分词结果文件(*.fcr)"));
    // A cancelled file dialog gives an empty path; lastFolder changes only when a file is chosen.
    if (path.isEmpty())
        return;
    m_context.lastFolder = QFileInfo(path).absolutePath();
    loadWordList(path);
}

void AddWordDialog::loadWordList(const QString& path) {
    QString why;
    // The read is capped at TextFile::kMaxBytes; on failure the result is empty and why holds the
    // reason shown to the user.
    const auto bytes = UserFile::read(path, TextFile::kMaxBytes, nullptr, &why);
    if (!bytes) {
        m_context.dialogs().message(
            this, QStringLiteral("无法读取文件“%1”：%2").arg(QFileInfo(path).fileName(), why),
            CleaveContext::caption(), DialogService::Icon::Warning);
        return;
    }
    QString words;
    // Each word is followed by one space, the last one too, so words stay apart in the box.
    for (const QString& w : CustomWords::readWordList(*bytes))
        words += w + QLatin1Char(' ');
    m_txtResult->setPlainText(words);
    m_lblTips->hide();
    m_txtResult->show();
}

void AddWordDialog::addWord() {
    const QString word = m_txtWord->text();
    const QString code = m_txtCode->text();
    // An empty refusal means the pair is accepted; otherwise the refusal text is shown and nothing
    // is stored.
    if (const QString refused = CustomWords::refusal(word, code); !refused.isEmpty()) {
        m_context.dialogs().message(this, refused, CleaveContext::caption(),
                                    DialogService::Icon::Warning);
        return;
    }
    const int r = m_context.state.wordSeg().addWord(code, word);
    // A result of 0 is reported as information, 1 as a warning and any other value as critical.
    const DialogService::Icon icon = r == 0   ? DialogService::Icon::Information
                                     : r == 1 ? DialogService::Icon::Warning
                                              : DialogService::Icon::Critical;
    m_context.dialogs().message(this, CustomWords::resultMessage(r, word), CleaveContext::caption(),
                                icon);
    // Both boxes are cleared whatever the result; the empty word clears the placeholder and the
    // button is disabled again.
    m_txtWord->clear();
    m_txtCode->clear();
}
