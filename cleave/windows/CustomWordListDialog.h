#pragma once

#include <QDialog>

class CleaveContext;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

// "自定义编码": changes the code of one word of the custom-word list.
class CustomWordCodeDialog : public QDialog {
    Q_OBJECT
public:
    // exchangeText: the word in, the typed code out (empty: leave the code).
    CustomWordCodeDialog(QString& exchangeText, QWidget* parent = nullptr);
    ~CustomWordCodeDialog() override;

protected:
    void done(int result) override;

private:
    QString& m_exchange;
    QLineEdit* m_txtCode;
};

// "自定义词列表": candidate custom words with their automatic codes (the words
// of the last saved pre-split text and of the test text that the code
// database does not know). A click on a row changes its code, "删除此行"
// takes a word off the list, "确    定" adds the listed words to the store.
class CustomWordListDialog : public QDialog {
    Q_OBJECT
public:
    explicit CustomWordListDialog(CleaveContext& context, QWidget* parent = nullptr);
    ~CustomWordListDialog() override;

    // Handed to and from CustomWordCodeDialog.
    QString ExchangeText;

    // Fills the list from blank-separated words.
    void setWords(const QString& words);
    void editCode(int row);
    void deleteRow();
    void addWords();

private:
    // An empty list says so, and has no row to delete.
    void updateEmptyList();

    CleaveContext& m_context;
    QTableWidget* m_gridWordList;
    QLabel* m_lblEmpty;
    QPushButton* m_cmdDelete;
};
