#pragma once

#include "logic/codebook/CodeBook.h"
#include "logic/codebook/CodeBookGrid.h"
#include "windows/codebook/MaintWindows.h"

#include "platform/Database.h"

#include <vector>

class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTableView;
class TesselContext;
class CodeBookEntryDialog;

// "训练码本的管理与维护": one code book at a time in an editable grid. The
// window starts read-only ("只读"); "可写" lets the teacher edit the code and
// text cells, add entries through CodeBookEntryDialog and delete rows. Every change is
// checked against the book's content rule when it is made and stored with
// "储  存"; leaving the window or choosing another book with changes not
// stored asks whether to store or drop them.
class CodeBookEditor final : public MaintDialog {
    Q_OBJECT
public:
    explicit CodeBookEditor(TesselContext& context, QWidget* parent = nullptr);
    ~CodeBookEditor() override;

    CodeBookGridModel& model() { return m_model; }
    CodeBookEntryDialog& addDialog() { return *m_add; }

    // Writes an open cell editor's text into the grid (through the check).
    // False when the check refused it (its message is then shown).
    bool finishEditing();

public Q_SLOTS:
    // "退  出", Escape and the close box: asks about changes not stored.
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void chooseBook(int row);
    void selectBook(int row);
    void setWritable(bool writable);
    void moveToRow(int row);
    void addEntry();
    void deleteRows();
    void store();
    bool storeChanges();
    // Changes not stored: store them (Yes), drop them (No) or stay (Cancel).
    // True when the window may go on (leave, or show another book).
    bool settlePendingChanges();
    void changeRefused();
    void showRefusedMessage();
    void updatePending();
    void applyColumnLayout();

    TesselContext& m_context;
    Database m_db;
    std::vector<CatalogueEntry> m_books;
    int m_book = -1;
    CodeBookGridModel m_model;
    bool m_refused = false;

    QListWidget* m_list;
    QLabel* m_title;
    QTableView* m_grid;
    QRadioButton* m_readOnly;
    QRadioButton* m_writable;
    QPushButton* m_first;
    QPushButton* m_last;
    QPushButton* m_addButton;
    QPushButton* m_delete;
    QPushButton* m_update;
    QPushButton* m_exit;
    QLabel* m_pending;
    CodeBookEntryDialog* m_add;
};
