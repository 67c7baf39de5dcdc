/*
 * Lets the learner choose a text file, shows a preview of its cleaned text, and hands the
 * segmented result to whichever receiver CleaveState currently names. selectFile() asks for a path
 * through the dialog service and remembers its folder. selectFile(path) reads and cleans the file
 * and sets m_fileChosen only when the text reaches OpenText::kMinCharacters. openFile needs that
 * flag; it gathers the filter symbols when filtering is on, segments the previewed text, and
 * stores the tags in the state. It then passes text and tags to the receiver with a callback that
 * drives the progress bar, and finally accepts.
 */
#include "windows/OpenTextWindow.h"
#include "windows/OpenTextWindowNames.h"

#include "logic/FilterList.h"
#include "logic/OpenText.h"
#include "windows/CleaveContext.h"
#include "windows/WindowLook.h"

#include "platform/Screen.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace names = OpenTextWindowNames;

OpenTextWindow::OpenTextWindow(CleaveContext& context, QWidget* parent)
    : QDialog(parent)
    , m_context(context)
    , m_lblFileContent(new QLabel(QStringLiteral("文件内容："), this))
    , m_txtFileContent(new QPlainTextEdit(this))
    , m_cmdSelectFile(new QPushButton(QStringLiteral("选择文件(&S)…"), this))
    , m_cmdOpenFile(new QPushButton(QStringLiteral("打开(&O)"), this))
    , m_cmdExit(new QPushButton(QStringLiteral("退出(&X)"), this))
    , m_chkUseFilter(new QCheckBox(QStringLiteral("过滤符号"), this))
    , m_chkAlpha(new QCheckBox(QStringLiteral("过滤字母与数字"), this))
    , m_chkUserDefMb(new QCheckBox(QStringLiteral("使用自定义码本"), this))
    , m_prgBar(new QProgressBar(this)) {
    setObjectName(names::frmOpenFile);
    setWindowTitle(QStringLiteral("打开测试文件"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFont(WindowLook::uiFont(10));
    m_lblFileContent->setObjectName(names::lblFileContent);
    m_txtFileContent->setObjectName(names::txtFileContent);
    m_cmdSelectFile->setObjectName(names::cmdSelectFile);
    m_cmdOpenFile->setObjectName(names::cmdOpenFile);
    m_cmdExit->setObjectName(names::cmdExit);
    m_chkUseFilter->setObjectName(names::chkUseFilter);
    m_chkAlpha->setObjectName(names::chkAlpha);
    m_chkUserDefMb->setObjectName(names::chkUserDefMb);
    m_prgBar->setObjectName(names::prgBar);

    // A view of the file, not an editor: no caret, no context menu.
    m_txtFileContent->setReadOnly(true);
    // Mouse selection is the only interaction left; there is no keyboard caret.
    m_txtFileContent->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_txtFileContent->setContextMenuPolicy(Qt::NoContextMenu);
    m_txtFileContent->setFont(WindowLook::kaiFont(13));
    m_txtFileContent->setPlaceholderText(
        QStringLiteral("单击“选择文件”，选择一个中文文本文件（GBK或UTF-8编码）。"));

    // Both filter boxes start checked. The custom code-book box starts unchecked and disabled, and
    // openFile never reads it.
    m_chkUseFilter->setChecked(true);
    m_chkAlpha->setChecked(true);
    m_chkUserDefMb->setChecked(false);
    m_chkUserDefMb->setEnabled(false);
    // A range of 0–1 at 0 shows an empty bar until the receiver reports progress through the
    // callback.
    m_prgBar->setRange(0, 1);
    m_prgBar->setValue(0);
    m_prgBar->setTextVisible(false);
    // Enter presses 打开.
    m_cmdOpenFile->setDefault(true);
    for (QPushButton* b : {m_cmdSelectFile, m_cmdOpenFile, m_cmdExit})
        b->setMinimumSize(132, 34);

    auto* side = new QVBoxLayout;
    side->setSpacing(10);
    side->addWidget(m_cmdSelectFile);
    side->addWidget(m_cmdOpenFile);
    side->addWidget(m_cmdExit);
    side->addSpacing(16);
    side->addWidget(m_chkUseFilter);
    side->addWidget(m_chkAlpha);
    side->addWidget(m_chkUserDefMb);
    side->addStretch();

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(16, 14, 16, 14);
    grid->setHorizontalSpacing(16);
    grid->addWidget(m_lblFileContent, 0, 0);
    grid->addWidget(m_txtFileContent, 1, 0);
    grid->addLayout(side, 1, 1);
    grid->addWidget(m_prgBar, 2, 0, 1, 2);
    grid->setRowStretch(1, 1);
    resize(620, 420);

    // selectFile is overloaded, so qOverload<> picks the version without arguments for the clicked
    // connection.
    connect(m_cmdSelectFile, &QPushButton::clicked, this, qOverload<>(&OpenTextWindow::selectFile));
    connect(m_cmdOpenFile, &QPushButton::clicked, this, &OpenTextWindow::openFile);
    connect(m_cmdExit, &QPushButton::clicked, this, &QDialog::reject);

    centreOnScreen(*this);
}

OpenTextWindow::~OpenTextWindow() = default;

void OpenTextWindow::selectFile() {
    const QString path =
        m_context.dialogs().openFileName(this, QStringLiteral("选择文本文件"), m_context.lastFolder,
                                         QStringLiteral("文本文件(*.txt);;所有文件(*)"));
    // An empty path means the file dialog was cancelled; the preview and m_fileChosen keep their
    // previous values.
    if (path.isEmpty())
        return;
    // The folder is remembered before the read, so the next file dialog opens there even if
    // reading fails.
    m_context.lastFolder = QFileInfo(path).absolutePath();
    selectFile(path);
}

void OpenTextWindow::selectFile(const QString& path) {
    QString error;
    const auto text = OpenText::readCleaned(path, &error);
    // On a read error, the earlier preview and flag are left as they were.
    if (!text) {
        m_context.dialogs().message(this, error, CleaveContext::caption(),
                                    DialogService::Icon::Warning);
        return;
    }
    m_txtFileContent->setPlainText(*text);
    // The length is counted in QString UTF-16 code units. A short text is briefly shown, then
    // cleared, and the flag is reset so that 打开 refuses it.
    if (text->size() < OpenText::kMinCharacters) {
        m_context.dialogs().message(this, OpenText::tooShortMessage(), CleaveContext::caption(),
                                    DialogService::Icon::Warning);
        m_txtFileContent->clear();
        m_fileChosen = false;
    } else {
        m_fileChosen = true;
    }
}

void OpenTextWindow::openFile() {
    if (!m_fileChosen) {
        m_context.dialogs().message(this, OpenText::nothingChosenMessage(),
                                    CleaveContext::caption(), DialogService::Icon::Warning);
        return;
    }
    CleaveState& state = m_context.state;
    OpenedTextReceiver* receiver = state.textReceiver();
    // With no receiver, the call returns without a message and the dialog stays open.
    if (!receiver)
        return;
    QStringList symbols;
    if (m_chkUseFilter->isChecked()) {
        // The filter file is loaded again on each open, so edits made in the filter window apply.
        // When filtering is off, the symbol list stays empty.
        FilterList filters(state.appFolder);
        filters.load();
        symbols = filters.symbols();
    }
    QString error;
    // The segmentation works on the previewed text in the widget, not on the file read again.
    const auto segmented =
        OpenText::segment(m_txtFileContent->toPlainText(), state.wordSeg(), state.appFolder,
                          m_chkUseFilter->isChecked(), symbols, m_chkAlpha->isChecked(), &error);
    if (!segmented) {
        m_context.dialogs().message(this, error, CleaveContext::caption(),
                                    DialogService::Icon::Critical);
        return;
    }
    // The tags are stored in the state before the receiver is called, so they are already in place
    // while it works.
    state.textTags = segmented->tags;
    // The callback captures this, so it must not outlive the dialog; it skips updates once the
    // dialog is hidden.
    receiver->showOpenedText(segmented->text, segmented->tags, [this](int position, int total) {
        if (!isVisible())
            return;
        m_prgBar->setRange(0, total);
        m_prgBar->setValue(position);
    });
    // The dialog accepts only after showOpenedText has returned.
    accept();
}
