#pragma once

#include "logic/CleaveState.h"

#include <QDialog>

#include <memory>

class CleaveContext;
class CodeLookup;
class QLabel;
class QPushButton;
class QStatusBar;
class QTextEdit;

// "分词结果处理": shows an opened text split into words (a blank between
// words), lets the learner correct the split, and saves it as a segmentation
// example: the coloured text as RTF plus its companion tag file.
class PreSplitWindow : public QDialog, public OpenedTextReceiver {
    Q_OBJECT
public:
    explicit PreSplitWindow(CleaveContext& context, QWidget* parent = nullptr);
    ~PreSplitWindow() override;

    // The window's load: pictures, settings, and this window becomes the one
    // that receives opened texts. False (after its message) when a picture is
    // missing: the program must end.
    bool load();

    // Words of the last saved example that have no code, each + " ".
    QString UnknownWords() const { return m_unknownWords; }

    void showOpenedText(const QString& text, const QString& tags,
                        const std::function<void(int, int)>& progress) override;

    // The buttons' actions.
    void openFile();
    void toggleModify();
    void undo();
    void reset();
    void save();
    // Saving to a chosen path, as "保存结果" does after its dialog; false
    // (after a message) when the example cannot be written.
    bool saveTo(const QString& path);

    bool isLocked() const;

    static QString tipsText();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void ColorPreSplitText(const std::function<void(int, int)>& progress = {});
    void setShownText(const QString& text);
    void textEdited();
    void setStatus(const QString& text);

    CleaveContext& m_context;
    std::unique_ptr<CodeLookup> m_codes;
    QString m_unknownWords;
    bool m_painting = false;

    QLabel* m_lblPreSplit;
    QLabel* m_lblTips;
    QTextEdit* m_txtMain;
    QPushButton* m_cmdFile;
    QPushButton* m_cmdModify;
    QPushButton* m_cmdUndo;
    QPushButton* m_cmdReset;
    QPushButton* m_cmdSave;
    QPushButton* m_cmdExit;
    QStatusBar* m_status;
    QLabel* m_statusPanel;
};
