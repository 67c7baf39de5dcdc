/*
 * Shows an opened text split into words, and lets the learner correct the split and save it.
 * load() must run first: it checks the background pictures, sets pre-split mode in the shared
 * state, registers this window as the receiver of opened texts and opens the code lookup. An
 * opened text arrives through showOpenedText, which inserts the blanks, stores the tags in the
 * state and colours the text. The 修改 button switches read-only editing on and off, and save()
 * sends the edited text through PreSplit to get tags and unknown words, then writes the example.
 * m_painting marks changes made by code, so only the learner's own edits enable Save and Reset.
 */
#include "windows/PreSplitWindow.h"
#include "windows/PreSplitWindowNames.h"

#include "logic/CleavePictures.h"
#include "logic/CodeLookup.h"
#include "logic/PreSplit.h"
#include "windows/CleaveContext.h"
#include "windows/OpenTextWindow.h"
#include "windows/WindowLook.h"

#include "platform/Screen.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>
#include <QTextEdit>
#include <QVBoxLayout>

namespace names = PreSplitWindowNames;

namespace {

// The Modify button's caption is the editing flag. toggleModify compares the caption with kModify
// to decide which way to switch, so the two captions must stay different.
const QString kModify = QStringLiteral("修    改");
const QString kModifying = QStringLiteral("修 改 中");

} // namespace

PreSplitWindow::PreSplitWindow(CleaveContext& context, QWidget* parent)
    : QDialog(parent)
    , m_context(context)
    , m_lblPreSplit(new QLabel(QStringLiteral("欢迎进入分词结果处理！"), this))
    , m_lblTips(new QLabel(this))
    , m_txtMain(new QTextEdit(this))
    , m_cmdFile(new QPushButton(QStringLiteral("打开文件"), this))
    , m_cmdModify(new QPushButton(kModify, this))
    , m_cmdUndo(new QPushButton(QStringLiteral("撤    消"), this))
    , m_cmdReset(new QPushButton(QStringLiteral("还    原"), this))
    , m_cmdSave(new QPushButton(QStringLiteral("保存结果"), this))
    , m_cmdExit(new QPushButton(QStringLiteral("退    出"), this))
    , m_status(new QStatusBar(this))
    , m_statusPanel(new QLabel(m_status)) {
    // The style sheet below and the tests find controls by these object names. A control whose
    // name changes loses its look.
    setObjectName(names::frmPreSplit);
    setWindowTitle(QStringLiteral("分词结果处理 "));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    setFont(WindowLook::uiFont(10));
    m_lblPreSplit->setObjectName(names::lblPreSplit);
    m_lblTips->setObjectName(names::lblTips);
    m_txtMain->setObjectName(names::txtMain);
    m_cmdFile->setObjectName(names::cmdFile);
    m_cmdModify->setObjectName(names::cmdModify);
    m_cmdUndo->setObjectName(names::cmdUndo);
    m_cmdReset->setObjectName(names::cmdReset);
    m_cmdSave->setObjectName(names::cmdSave);
    m_cmdExit->setObjectName(names::cmdExit);
    m_status->setObjectName(names::StatusBar1);
    m_statusPanel->setObjectName(names::StatusBar1_1);

    m_lblPreSplit->setFont(WindowLook::kaiFont(20, true));
    m_lblPreSplit->setAlignment(Qt::AlignCenter);
    m_lblTips->setFont(WindowLook::kaiFont(14));
    m_lblTips->setWordWrap(true);
    m_lblTips->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_lblTips->setMargin(18);
    // The text box starts hidden and read-only. showOpenedText shows it once a non-empty text is
    // in it, and read-only is exactly what isLocked reports.
    m_txtMain->setAcceptRichText(false);
    m_txtMain->setFont(WindowLook::kaiFont(16));
    m_txtMain->document()->setDefaultFont(WindowLook::kaiFont(16));
    m_txtMain->setReadOnly(true);
    m_txtMain->setVisible(false);
    m_txtMain->setContextMenuPolicy(Qt::NoContextMenu);
    m_status->setSizeGripEnabled(true);
    m_status->addWidget(m_statusPanel, 1);
    m_statusPanel->setContentsMargins(6, 0, 6, 0);

    // The button faces have corners in the window colour: they sit on a panel
    // of that colour.
    auto* panel = new QFrame(this);
    panel->setObjectName(names::fraButtons);
    auto* buttons = new QVBoxLayout(panel);
    buttons->setContentsMargins(12, 14, 12, 14);
    buttons->setSpacing(12);
    // With autoDefault off, Enter does not press whichever of these buttons has focus.
    for (QPushButton* b : {m_cmdFile, m_cmdModify, m_cmdUndo, m_cmdReset, m_cmdSave}) {
        b->setFixedSize(120, 40);
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    buttons->addStretch();
    m_cmdExit->setFixedSize(120, 40);
    m_cmdExit->setAutoDefault(false);
    buttons->addWidget(m_cmdExit);

    auto* middle = new QHBoxLayout;
    middle->setSpacing(18);
    middle->addWidget(m_lblTips, 1);
    middle->addWidget(m_txtMain, 1);
    middle->addWidget(panel);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(22, 16, 22, 0);
    layout->setSpacing(14);
    layout->addWidget(m_lblPreSplit);
    layout->addLayout(middle, 1);
    layout->addWidget(m_status);

    // The locked property drives the border: while editing it is false and txtMain gets the amber
    // border. toggleModify re-polishes the box so the change shows.
    setStyleSheet(
        QStringLiteral("QLabel#lblPreSplit { color: #17543a; background: transparent; }"
                       "QLabel#lblTips { color: #23402f; background: rgba(255, 255, 255, 200);"
                       "  border: 1px solid rgba(60, 140, 110, 90); border-radius: 14px; }"
                       "QFrame#fraButtons { background: #eef4fa; border: 1px solid #c3d6e6;"
                       "  border-radius: 12px; }"
                       "QTextEdit#txtMain { background: rgba(255, 255, 255, 235);"
                       "  border: 1px solid #9cc5b1; border-radius: 8px; padding: 6px; }"
                       "QTextEdit#txtMain[locked=\"false\"] { border: 2px solid #e0a030; }"
                       "QStatusBar#StatusBar1 { background: rgba(241, 247, 243, 230);"
                       "  border-top: 1px solid #c9dcd1; }"
                       "QLabel#StatusBar1_1 { color: #35503f; background: transparent; }"));
    // Words of 2,000 characters need room; smaller than this the window
    // does not go (600 × 533 pixels).
    setMinimumSize(600, 533);
    resize(800, 600);

    connect(m_cmdFile, &QPushButton::clicked, this, &PreSplitWindow::openFile);
    connect(m_cmdModify, &QPushButton::clicked, this, &PreSplitWindow::toggleModify);
    connect(m_cmdUndo, &QPushButton::clicked, this, &PreSplitWindow::undo);
    connect(m_cmdReset, &QPushButton::clicked, this, &PreSplitWindow::reset);
    connect(m_cmdSave, &QPushButton::clicked, this, &PreSplitWindow::save);
    connect(m_cmdExit, &QPushButton::clicked, this, &QDialog::reject);
    // textChanged also fires for setPlainText and for colouring. textEdited filters those out
    // through m_painting.
    connect(m_txtMain, &QTextEdit::textChanged, this, &PreSplitWindow::textEdited);
}

PreSplitWindow::~PreSplitWindow() {
    // Does the same unregistering as closeEvent, for a window that is destroyed without a close
    // event.
    m_context.state.forgetReceiver(this);
}

QString PreSplitWindow::tipsText() {
    return QStringLiteral(
        "\n\n     本单元提供分词结果处理功能。系统对用户打开的文本文件进行分词后，"
        "把文件内容以词的形式显示出来，用户可以对系统的分词结果进行修改，并保存为\"分词例文\"，"
        "然后在\"分词测试\"部分打开所保存的分词例文，进行分词测试。\n\n");
}

bool PreSplitWindow::load() {
    centreOnScreen(*this);
    CleaveState& state = m_context.state;
    const QPixmap background(m_context.picture(101));
    // Modify, Undo, Save and Reset stay off until showOpenedText enables them for a loaded text.
    for (QPushButton* b : {m_cmdModify, m_cmdUndo, m_cmdSave, m_cmdReset})
        b->setEnabled(false);
    state.loadSettings();
    // A null background or an incomplete picture set is fatal. The method returns false before the
    // window sets pre-split mode or registers as receiver, and the caller must end the program.
    if (background.isNull() || !CleavePictures::complete(state.appFolder)) {
        m_context.dialogs().message(this, QStringLiteral("背景图片文件不完整，请重新启动程序！"),
                                    CleaveContext::caption(), DialogService::Icon::Critical);
        return false;
    }
    WindowLook::setBackground(this, background);
    WindowLook::setButtonFaces(this, m_context.picture(102), m_context.picture(103));
    state.preSplitMode = true;
    state.setPreSplitReceiver(this);
    m_lblTips->setText(tipsText());
    m_txtMain->setProperty("locked", true);

    QString error;
    // A missing code lookup only warns. Texts can still be opened and coloured with a null lookup,
    // but saveTo refuses to save.
    m_codes = state.openCodeLookup(&error);
    if (!m_codes) {
        m_context.dialogs().message(
            this, QStringLiteral("代码数据库“jtdb.dat”无法打开，词的编码无法查询：%1").arg(error),
            CleaveContext::caption(), DialogService::Icon::Warning);
    }
    setStatus(QStringLiteral("单击“打开文件”，选择要分词的文本文件。"));
    return true;
}

void PreSplitWindow::closeEvent(QCloseEvent* event) {
    // The lookup is released on close; a later load() opens it again.
    m_codes.reset();
    m_context.state.forgetReceiver(this);
    QDialog::closeEvent(event);
}

bool PreSplitWindow::isLocked() const {
    // Read-only is the single lock state. The locked property and the Modify caption are kept in
    // step with it.
    return m_txtMain->isReadOnly();
}

void PreSplitWindow::setStatus(const QString& text) {
    m_statusPanel->setText(text);
}

void PreSplitWindow::openFile() {
    // Nothing comes back here. An opened text reaches this window through showOpenedText, as the
    // receiver registered in load().
    OpenTextWindow dialog(m_context, this);
    m_context.runModal(dialog);
}

void PreSplitWindow::setShownText(const QString& text) {
    // The flag brackets setPlainText so that textEdited ignores the change and Save and Reset keep
    // their state.
    m_painting = true;
    m_txtMain->setPlainText(text);
    m_painting = false;
}

void PreSplitWindow::ColorPreSplitText(const std::function<void(int, int)>& progress) {
    m_painting = true;
    QTextDocument* doc = m_txtMain->document();
    // Colouring is not an edit the learner can undo.
    doc->setUndoRedoEnabled(false);
    // PreSplit colours the document from the tags held in the shared state. m_codes.get() is null
    // when the lookup could not open, and progress is empty when reset and saveTo call this.
    PreSplit::ColorPreSplitText(*doc, m_context.state.textTags, m_context.state.settings,
                                m_codes.get(), progress);
    doc->setUndoRedoEnabled(true);
    // After colouring, the view starts at the beginning of the text.
    m_txtMain->moveCursor(QTextCursor::Start);
    m_painting = false;
}

void PreSplitWindow::showOpenedText(const QString& text, const QString& tags,
                                    const std::function<void(int, int)>& progress) {
    // insertSeparators gives the text with blanks between words, together with tags for that text.
    // Colouring later reads those tags from the state.
    const auto separated = PreSplit::insertSeparators(text, tags);
    CleaveState& state = m_context.state;
    state.textTags = separated.tags;
    // A new text puts the window back to locked: Modify and Undo on, the caption back to 修改, and
    // Save on so the split can be saved unchanged. Reset is off because nothing differs from the
    // original yet.
    m_txtMain->clear();
    m_cmdModify->setEnabled(true);
    m_cmdUndo->setEnabled(true);
    m_cmdModify->setText(kModify);
    m_txtMain->setReadOnly(true);
    m_txtMain->setProperty("locked", true);
    m_cmdSave->setEnabled(true);
    m_cmdReset->setEnabled(false);

    // Trailing blanks are chopped, so "我们 学习 " becomes "我们 学习". The trimmed text is the original
    // that reset() restores.
    QString shown = separated.text;
    while (shown.endsWith(QLatin1Char(' ')))
        shown.chop(1);
    setShownText(shown);
    state.preSplitOriginal = shown;
    ColorPreSplitText(progress);
    // If the shown text is empty, the tips stay in place of the text box.
    if (!m_txtMain->toPlainText().isEmpty()) {
        m_lblTips->setVisible(false);
        m_txtMain->setVisible(true);
    }
    // Words are the blank-separated parts, with empty parts skipped, while the character count is
    // taken from the opened text. "我们学习" shown as "我们 学习" gives 共4个字，分成2段.
    const int words = int(shown.split(QLatin1Char(' '), Qt::SkipEmptyParts).size());
    setStatus(
        QStringLiteral("共%1个字，分成%2段。单击“修    改”可以修改分词结果，词与词之间用空格分开。")
            .arg(text.size())
            .arg(words));
}

void PreSplitWindow::toggleModify() {
    if (m_cmdModify->text() == kModify) {
        m_cmdModify->setText(kModifying);
        m_txtMain->setReadOnly(false);
        // Focus is given only when the box is shown, which happens only after a non-empty text was
        // opened.
        if (m_txtMain->isVisible())
            m_txtMain->setFocus();
    } else {
        m_cmdModify->setText(kModify);
        m_txtMain->setReadOnly(true);
    }
    m_txtMain->setProperty("locked", isLocked());
    // Changing a dynamic property does not restyle the widget by itself. unpolish and polish make
    // the style sheet read locked again.
    m_txtMain->style()->unpolish(m_txtMain);
    m_txtMain->style()->polish(m_txtMain);
}

void PreSplitWindow::textEdited() {
    // Changes made by code and changes while locked do not count. Only a learner's edit enables
    // Save and Reset.
    if (m_painting || isLocked())
        return;
    m_cmdSave->setEnabled(true);
    m_cmdReset->setEnabled(true);
}

void PreSplitWindow::undo() {
    m_txtMain->undo();
}

void PreSplitWindow::reset() {
    const QString& original = m_context.state.preSplitOriginal;
    // When the text already equals the original, ignoring case, nothing is redrawn.
    if (m_txtMain->toPlainText().compare(original, Qt::CaseInsensitive) == 0)
        return;
    setShownText(original);
    // setPlainText drops the colours, so the restored text is coloured again from the tags in the
    // state.
    ColorPreSplitText();
}

void PreSplitWindow::save() {
    QString path =
        m_context.dialogs().saveFileName(this, QStringLiteral("保存分词例文"), m_context.lastFolder,
                                         QStringLiteral("分词例文(*.sav)"));
    if (path.isEmpty())
        return;
    // A name without a suffix gets .sav: "例文" becomes "例文.sav", while "例文.txt" is kept as given.
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".sav");
    // The folder is remembered and passed to the next save dialog.
    m_context.lastFolder = QFileInfo(path).absolutePath();
    saveTo(path);
}

bool PreSplitWindow::saveTo(const QString& path) {
    // Every failure shows its reason in one message and returns false.
    auto fail = [this](const QString& why) {
        m_context.dialogs().message(this, QStringLiteral("分词例文没有保存：%1").arg(why),
                                    CleaveContext::caption(), DialogService::Icon::Warning);
        return false;
    };
    if (!m_codes)
        return fail(QStringLiteral("代码数据库“jtdb.dat”无法打开。"));
    // tagsForSave builds, from the edited text and the codes, the text to show, its tags and the
    // unknown words. Both the window's copy and the state's copy of the unknown words are updated
    // before writing.
    const auto saved = PreSplit::tagsForSave(m_txtMain->toPlainText(), *m_codes);
    CleaveState& state = m_context.state;
    m_unknownWords = saved.unknownWords;
    state.unknownWords = saved.unknownWords;
    state.textTags = saved.tags;
    // The text from tagsForSave replaces the edited text and is coloured before writing, because
    // writeExample takes the document itself. If the write fails, this new text and these tags
    // stay.
    setShownText(saved.text);
    ColorPreSplitText();

    QString error;
    if (!PreSplit::writeExample(*m_txtMain->document(), saved.tags, path, &error))
        return fail(error);

    // After a save the example is final: every edit button is off and the box stays locked until
    // another text is opened.
    for (QPushButton* b : {m_cmdSave, m_cmdReset, m_cmdModify, m_cmdUndo})
        b->setEnabled(false);
    m_txtMain->setReadOnly(true);
    m_txtMain->setProperty("locked", true);
    m_cmdModify->setText(kModify);
    setStatus(QStringLiteral("分词例文已保存：%1").arg(QFileInfo(path).fileName()));
    return true;
}
