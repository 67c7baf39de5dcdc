#pragma once

#include "logic/codebook/CodeBook.h"
#include "logic/codebook/CodeBookImportJob.h"
#include "logic/codebook/CodeBookTransfer.h"
#include "windows/codebook/MaintWindows.h"

#include "platform/Database.h"

#include <memory>
#include <vector>

class QListWidget;
class QProgressDialog;
class QPushButton;
class QRadioButton;
class TesselContext;

// "训练码本批量管理工具": exports a code book to a text file and imports the
// entries of a text file into a book, replacing its rows or adding to them.
// List1 holds the books, List2 the chosen book's entries (in the export
// layout) or the lines of the chosen file.
class CodeBookBatchWindow final : public MaintDialog {
    Q_OBJECT
public:
    explicit CodeBookBatchWindow(TesselContext& context, QWidget* parent = nullptr);
    ~CodeBookBatchWindow() override;

    // Whether an import is under way (its progress window is up).
    bool importRunning() const { return m_job != nullptr; }

private:
    bool importMode() const;
    int selectedBook() const;
    void modeChosen();
    void updateButtons();
    void listBook();
    void chooseFile();
    void exportBook();
    void importFile();
    void showBookLines(const QStringList& lines);
    void showFileLines();
    void importFinished(const CodeBookImportJob::Outcome& outcome);

    TesselContext& m_context;
    Database m_db;
    std::vector<CatalogueEntry> m_books;
    // The lines of the chosen file, as List2 shows them.
    std::vector<CodeBookTransfer::FileLine> m_fileLines;
    bool m_fileListed = false;
    // The import under way, on a thread of its own, and its progress window.
    std::unique_ptr<CodeBookImportJob> m_job;
    QProgressDialog* m_progress = nullptr;

    QRadioButton* m_import;
    QRadioButton* m_export;
    QListWidget* m_list1;
    QListWidget* m_list2;
    QPushButton* m_chooseFile;
    QPushButton* m_importButton;
    QPushButton* m_exportButton;
    QPushButton* m_exit;
};
