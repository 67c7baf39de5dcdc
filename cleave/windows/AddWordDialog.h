#pragma once

#include <QDialog>

class CleaveContext;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// "添加自定义词": a word of the learner's own, typed or picked out of a word
// list, goes with a numeric code into the custom-word store; the next
// segmentation prefers it.
class AddWordDialog : public QDialog {
    Q_OBJECT
public:
    explicit AddWordDialog(CleaveContext& context, QWidget* parent = nullptr);
    ~AddWordDialog() override;

    // "从分词结果引入": loads a word list chosen in the open dialog.
    void loadWordList();
    void loadWordList(const QString& path);
    // Appends the selected text of the word list, without blanks, to the word.
    void takeSelection();
    // "加入自定义词库".
    void addWord();

    static QString helpText();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void wordChanged();
    void updateAddButton();

    CleaveContext& m_context;
    QPlainTextEdit* m_txtResult;
    QLabel* m_lblTips;
    QLineEdit* m_txtWord;
    QLineEdit* m_txtCode;
    QPushButton* m_cmdModiRes;
    QPushButton* m_cmdAddWord;
    QPushButton* m_cmdExit;
};
