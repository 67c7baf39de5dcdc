#pragma once

#include <QDialog>

class CleaveContext;
class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

// "打开测试文件": the learner picks a text file; the dialog shows it cleaned
// and capped, and on 打开 segments and filters it and hands text and tags to
// the window that receives opened texts (the pre-split window or the typing
// test, whichever was loaded last).
class OpenTextWindow : public QDialog {
    Q_OBJECT
public:
    explicit OpenTextWindow(CleaveContext& context, QWidget* parent = nullptr);
    ~OpenTextWindow() override;

    // Whether a text of usable length has been read.
    bool fileChosen() const { return m_fileChosen; }

    // Reads a file as "选择文件(&S)…" does after its dialog.
    void selectFile(const QString& path);
    void selectFile();
    // "打开(&O)".
    void openFile();

private:
    CleaveContext& m_context;
    bool m_fileChosen = false;

    QLabel* m_lblFileContent;
    QPlainTextEdit* m_txtFileContent;
    QPushButton* m_cmdSelectFile;
    QPushButton* m_cmdOpenFile;
    QPushButton* m_cmdExit;
    QCheckBox* m_chkUseFilter;
    QCheckBox* m_chkAlpha;
    QCheckBox* m_chkUserDefMb;
    QProgressBar* m_prgBar;
};
