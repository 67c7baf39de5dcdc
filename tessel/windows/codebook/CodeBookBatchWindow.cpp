/*
 * Moves code-book entries between the qxdb.dat database and text files. The constructor opens the
 * database and fills List1 with the catalogue. Choosing a book lists its lines in List2, while
 * choosing a file replaces List2 with the file's lines and sets m_fileListed. Export writes
 * whatever List2 shows, which is why switching to export after listing a file lists the book
 * again. Import hands the file lines to a CodeBookImportJob on its own thread behind a
 * window-modal progress dialog; importFinished reports the outcome and lists the book again.
 * updateButtons, called after each change, keeps the buttons in line with mode, selection and
 * m_fileListed.
 */
#include "windows/codebook/CodeBookBatchWindow.h"
#include "windows/app/HelpBook.h"
#include "windows/codebook/CodeBookBatchWindowNames.h"

#include "windows/app/TesselContext.h"
#include "windows/codebook/MaintWindows.h"

#include "platform/ChineseUi.h"
#include "platform/Screen.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace names = CodeBookBatchWindowNames;

namespace {

// How the undecodable lines of a file show in List2.
const QString kUndecodable = QStringLiteral("（无法识别的文字，导入时跳过）");

// Builds the success message. With unfit 2, duplicates 0, undecodable 1 and skipped() 3, the
// second line names 3 lines and gives only the unfit and undecodable reasons, joined by a Chinese
// comma.
QString importedText(const CodeBookTransfer::ImportResult& result) {
    QString text = QStringLiteral("成功地导入%1条记录！").arg(result.imported);
    // With nothing skipped, only the count of imported records is shown.
    if (result.skipped() == 0)
        return text;
    QStringList why;
    if (result.unfit > 0)
        why << QStringLiteral("%1行不符合码本要求").arg(result.unfit);
    if (result.duplicates > 0)
        why << QStringLiteral("%1行已在码本中").arg(result.duplicates);
    if (result.undecodable > 0)
        why << QStringLiteral("%1行文字无法识别").arg(result.undecodable);
    return text + QStringLiteral("\r\n另有%1行没有导入：%2。")
                      .arg(result.skipped())
                      .arg(why.join(QStringLiteral("，")));
}

} // namespace

CodeBookBatchWindow::CodeBookBatchWindow(TesselContext& context, QWidget* parent)
    : MaintDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                              Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                              Qt::WindowCloseButtonHint)
    , m_context(context)
    , m_import(new QRadioButton(QStringLiteral("导入"), this))
    , m_export(new QRadioButton(QStringLiteral("导出"), this))
    , m_list1(new QListWidget(this))
    , m_list2(new QListWidget(this))
    , m_chooseFile(new QPushButton(QStringLiteral("选择文件"), this))
    , m_importButton(new QPushButton(QStringLiteral("导  入(&I)"), this))
    , m_exportButton(new QPushButton(QStringLiteral("导  出(&E)"), this))
    , m_exit(new QPushButton(QStringLiteral("退  出(&X)"), this)) {
    setObjectName(names::frmmaintcmd);
    setWindowTitle(QStringLiteral("训练码本批量管理工具"));
    setFont(chineseUiFont(10));
    setStyleSheet(MaintWindows::styleSheet());

    m_import->setObjectName(names::Option1);
    m_export->setObjectName(names::Option2);
    m_import->setChecked(true);
    auto* mode = new QGroupBox(QStringLiteral("选择操作"), this);
    mode->setObjectName(names::Frame1);
    auto* modeLayout = new QHBoxLayout(mode);
    modeLayout->addWidget(m_import);
    modeLayout->addWidget(m_export);

    m_list1->setObjectName(names::List1);
    m_list1->setFixedWidth(170);
    m_list1->setFont(chineseUiFont(10.5));
    m_list2->setObjectName(names::List2);
    m_list2->setFont(MaintWindows::listFont());
    m_list2->setUniformItemSizes(true);
    m_list2->setSelectionMode(QAbstractItemView::NoSelection);

    m_chooseFile->setObjectName(names::Command1);
    m_importButton->setObjectName(names::Command3);
    m_exportButton->setObjectName(names::Command2);
    m_exit->setObjectName(names::Command4);
    // With autoDefault off, a focused button does not take over Enter; only m_chooseFile acts as
    // the default.
    for (QPushButton* button : {m_chooseFile, m_importButton, m_exportButton, m_exit}) {
        button->setAutoDefault(false);
        button->setMinimumWidth(120);
    }
    m_chooseFile->setDefault(true);

    auto heading = [this](const QString& text, const QString& name) {
        auto* label = new QLabel(text, this);
        label->setObjectName(name);
        // A dynamic property that a style sheet can select on to style the two headings.
        label->setProperty("heading", true);
        return label;
    };
    auto* hint = new QLabel(QStringLiteral("导入：选中码本，选择文本文件，再点击“导入”。\n"
                                           "导出：选中码本，再点击“导出”保存为文本文件。"),
                            this);
    hint->setObjectName(names::Label3);
    hint->setStyleSheet(QStringLiteral("color: #55657a;"));
    auto* buttons = new QVBoxLayout;
    buttons->setSpacing(10);
    buttons->addWidget(m_chooseFile);
    buttons->addWidget(m_importButton);
    buttons->addWidget(m_exportButton);
    buttons->addStretch(1);
    buttons->addWidget(m_exit);
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(14, 10, 14, 14);
    layout->setHorizontalSpacing(14);
    layout->setVerticalSpacing(6);
    layout->addWidget(mode, 0, 0);
    layout->addWidget(hint, 0, 1, 1, 2, Qt::AlignLeft | Qt::AlignBottom);
    layout->addWidget(heading(QStringLiteral("码本"), QStringLiteral("Label1")), 1, 0);
    layout->addWidget(heading(QStringLiteral("内容"), QStringLiteral("Label2")), 1, 1);
    layout->addWidget(m_list1, 2, 0);
    layout->addWidget(m_list2, 2, 1);
    layout->addLayout(buttons, 2, 2);
    layout->setRowStretch(2, 1);
    layout->setColumnStretch(1, 1);
    layout->setRowMinimumHeight(1, 22);
    setFixedSize(760, 480);

    // toggled on the import button fires for both check and uncheck of the exclusive pair, so this
    // one connection covers switches in either direction.
    connect(m_import, &QRadioButton::toggled, this, &CodeBookBatchWindow::modeChosen);
    // currentRowChanged also fires with -1; listBook then returns without touching List2.
    connect(m_list1, &QListWidget::currentRowChanged, this, &CodeBookBatchWindow::listBook);
    connect(m_chooseFile, &QPushButton::clicked, this, &CodeBookBatchWindow::chooseFile);
    connect(m_importButton, &QPushButton::clicked, this, &CodeBookBatchWindow::importFile);
    connect(m_exportButton, &QPushButton::clicked, this, &CodeBookBatchWindow::exportBook);
    connect(m_exit, &QPushButton::clicked, this, &QDialog::reject);

    HelpBook::offerOnF1(context, *this);

    // Load: the code-book file must be there and readable before the window
    // opens its own handle on it.
    const QString path = m_context.appFolder + QStringLiteral("qxdb.dat");
    QString error;
    std::optional<std::vector<CatalogueEntry>> books;
    // The probe's errorString becomes the message when the file cannot be opened, before any
    // database handle exists.
    if (QFile probe(path); probe.open(QIODevice::ReadOnly)) {
        probe.close();
        if (auto db = Database::open(path, &error)) {
            m_db = *db;
            books = readCatalogue(m_db, &error);
        }
    } else {
        error = probe.errorString();
    }
    // On any load failure the catalogue stays empty, so every action button stays disabled and
    // only exit works.
    if (!books) {
        failDatabase(m_context, error);
    } else {
        m_books = std::move(*books);
        for (const CatalogueEntry& book : m_books)
            m_list1->addItem(book.showName);
        // No book is selected at first, so the action buttons start disabled.
        m_list1->setCurrentRow(-1);
    }
    updateButtons();
    centreOnScreen(*this);
}

CodeBookBatchWindow::~CodeBookBatchWindow() = default;

bool CodeBookBatchWindow::importMode() const {
    return m_import->isChecked();
}

int CodeBookBatchWindow::selectedBook() const {
    // The range check also rejects a list row with no catalogue entry; -1 means no book.
    const int row = m_list1->currentRow();
    return row >= 0 && row < int(m_books.size()) ? row : -1;
}

void CodeBookBatchWindow::updateButtons() {
    // With a book in import mode, choosing a file is enabled, and importing also needs a listed
    // file; in export mode only export is enabled.
    const bool book = selectedBook() >= 0;
    m_chooseFile->setEnabled(book && importMode());
    m_exportButton->setEnabled(book && !importMode());
    m_importButton->setEnabled(book && importMode() && m_fileListed);
}

void CodeBookBatchWindow::modeChosen() {
    // Export writes what List2 shows: after a file was listed, show the book
    // again.
    if (!importMode() && m_fileListed && selectedBook() >= 0)
        listBook();
    updateButtons();
}

void CodeBookBatchWindow::listBook() {
    const int book = selectedBook();
    if (book < 0)
        return;
    // Listing a book drops any listed file, so importing stays disabled until a file is chosen
    // again.
    m_fileListed = false;
    m_fileLines.clear();
    updateButtons();
    m_list2->clear();
    QString error;
    const auto lines = CodeBookTransfer::bookLines(m_db, m_books[size_t(book)].actualName, &error);
    // On a read error List2 stays empty after the clear above, which exportBook treats as nothing
    // to export.
    if (!lines) {
        m_context.dialogs().message(this, MaintWindows::databaseErrorText(error),
                                    MaintWindows::messageCaption(), DialogService::Icon::Critical);
        return;
    }
    showBookLines(*lines);
}

void CodeBookBatchWindow::showBookLines(const QStringList& lines) {
    // Updates are turned off while the list is replaced, so it repaints once rather than once per
    // item.
    m_list2->setUpdatesEnabled(false);
    m_list2->clear();
    m_list2->addItems(lines);
    m_list2->setUpdatesEnabled(true);
}

void CodeBookBatchWindow::showFileLines() {
    // All lines in one go: items added one by one cost minutes for a file of
    // a million lines.
    QStringList texts;
    texts.reserve(qsizetype(m_fileLines.size()));
    for (const CodeBookTransfer::FileLine& line : m_fileLines)
        texts << (line.decoded ? line.text : kUndecodable);
    m_list2->setUpdatesEnabled(false);
    m_list2->clear();
    m_list2->addItems(texts);
    for (size_t i = 0; i < m_fileLines.size(); ++i) {
        if (!m_fileLines[i].decoded)
            m_list2->item(int(i))->setForeground(QColor(0x8a, 0x8f, 0x98));
    }
    m_list2->setUpdatesEnabled(true);
}

void CodeBookBatchWindow::chooseFile() {
    const QString path =
        m_context.dialogs().openFileName(this, QStringLiteral("选择要导入的文件"), QDir::homePath(),
                                         QStringLiteral("Txt(*.txt *.TXT)"));
    if (path.isEmpty())
        return;
    QString error;
    auto file = CodeBookTransfer::readFile(path, &error);
    if (!file) {
        m_context.dialogs().message(
            this, QStringLiteral("无法读取文件“%1”：%2").arg(QFileInfo(path).fileName(), error),
            MaintWindows::messageCaption(), DialogService::Icon::Critical);
        return;
    }
    // The new file replaces any earlier one; a failed read above returns first and leaves the
    // previous listing in place.
    m_fileLines = std::move(file->lines);
    m_fileListed = true;
    showFileLines();
    updateButtons();
}

void CodeBookBatchWindow::exportBook() {
    const int book = selectedBook();
    // An empty List2 also covers a book whose listing failed.
    if (book < 0 || m_list2->count() == 0) {
        m_context.dialogs().message(this, QStringLiteral("请先选择数据表！"),
                                    MaintWindows::messageCaption(), DialogService::Icon::Warning);
        return;
    }
    const QString suggested =
        QDir(QDir::homePath()).filePath(m_books[size_t(book)].showName + QStringLiteral(".txt"));
    QString path = m_context.dialogs().saveFileName(this, QStringLiteral("导出码本"), suggested,
                                                    QStringLiteral("Txt(*.txt)"));
    if (path.isEmpty())
        return;
    // A name with no suffix gets ".txt"; a name with any other suffix keeps it.
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".txt");
    QStringList lines;
    lines.reserve(m_list2->count());
    // The text is taken from List2 as shown, which in export mode is the book's listing.
    for (int i = 0; i < m_list2->count(); ++i)
        lines << m_list2->item(i)->text();
    QString error;
    if (!CodeBookTransfer::writeFile(path, lines, &error)) {
        m_context.dialogs().message(
            this, QStringLiteral("无法保存文件“%1”：%2").arg(QFileInfo(path).fileName(), error),
            MaintWindows::messageCaption(), DialogService::Icon::Critical);
        return;
    }
    m_context.dialogs().message(this, QStringLiteral("成功保存文件！"),
                                MaintWindows::messageCaption(), DialogService::Icon::Information);
}

void CodeBookBatchWindow::importFile() {
    const int book = selectedBook();
    // The conditions that enable the import button are checked again here before anything is
    // written.
    if (book < 0 || !m_fileListed || m_list2->count() == 0) {
        m_context.dialogs().message(this, QStringLiteral("请选择文件后再导入！"),
                                    MaintWindows::messageCaption(), DialogService::Icon::Warning);
        return;
    }
    const auto answer = m_context.dialogs().message(
        this, QStringLiteral("覆盖原来的记录吗? \r\n覆盖点击是(Y) , 追加点击否(N)"),
        QStringLiteral("Tessel输入法2006教学系统"), DialogService::Icon::Question,
        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    // Cancel, or closing the box, stops here; Yes overwrites the book and No appends to it.
    if (answer != QMessageBox::Yes && answer != QMessageBox::No)
        return;
    const auto mode = answer == QMessageBox::Yes ? CodeBookTransfer::ImportMode::Overwrite
                                                 : CodeBookTransfer::ImportMode::Append;
    const QString table = m_books[size_t(book)].actualName;
    // A large file takes a while: the import runs on a thread of its own
    // with its own connection, and this window shows how far it is and lets
    // the teacher cancel it (the book then stays as it was).
    m_job = std::make_unique<CodeBookImportJob>(m_db.path(), table, table, m_fileLines, mode);
    // The range runs from 0 to the number of file lines, and the job's progress values go straight
    // to setValue.
    m_progress = new QProgressDialog(QStringLiteral("正在导入……"), QStringLiteral("取消"), 0,
                                     int(m_fileLines.size()), this);
    m_progress->setObjectName(QStringLiteral("prgImport"));
    m_progress->setWindowTitle(MaintWindows::messageCaption());
    m_progress->setWindowModality(Qt::WindowModal);
    // With no auto-close or auto-reset, the dialog stays up at its maximum until importFinished
    // hides it.
    m_progress->setAutoClose(false);
    m_progress->setAutoReset(false);
    // A minimum duration of 0 shows the dialog at once, even for a short import.
    m_progress->setMinimumDuration(0);
    m_progress->setValue(0);
    m_progress->show();
    connect(m_job.get(), &CodeBookImportJob::progress, m_progress, &QProgressDialog::setValue);
    // Cancel only asks the job to stop; the dialog stays up with the cancelling text until
    // finished arrives.
    connect(m_progress, &QProgressDialog::canceled, m_job.get(), [this] {
        m_progress->setLabelText(QStringLiteral("正在取消……"));
        m_job->cancel();
    });
    connect(m_job.get(), &CodeBookImportJob::finished, this, &CodeBookBatchWindow::importFinished);
    m_job->start();
}

void CodeBookBatchWindow::importFinished(const CodeBookImportJob::Outcome& outcome) {
    m_progress->hide();
    m_progress->deleteLater();
    // Cleared at once, so nothing reaches the dialog after it has been scheduled for deletion.
    m_progress = nullptr;
    // The job is done with its thread; it goes once this signal is handled.
    m_job.release()->deleteLater();
    // No result means the job failed; the message says the book is unchanged and gives the job's
    // error.
    if (!outcome.result) {
        m_context.dialogs().message(
            this, QStringLiteral("导入失败，码本没有改变。\r\n（%1）").arg(outcome.error),
            MaintWindows::messageCaption(), DialogService::Icon::Critical);
        return;
    }
    if (outcome.result->cancelled) {
        m_context.dialogs().message(this, QStringLiteral("导入已取消，码本没有改变。"),
                                    MaintWindows::messageCaption(),
                                    DialogService::Icon::Information);
        return;
    }
    m_context.dialogs().message(this, importedText(*outcome.result), MaintWindows::messageCaption(),
                                DialogService::Icon::Information);
    // Listing the book again shows its new contents and drops the file, so another import needs a
    // new file choice.
    listBook();
}
