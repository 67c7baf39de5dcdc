#pragma once

#include "logic/CleaveState.h"

#include <QDialog>

#include <memory>

class CleaveContext;
class CodeLookup;
class QAction;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QStatusBar;
class QTextEdit;
class QTimer;
class TestOverlays;
class TypingSession;

// "分词测试": the segmented text in alternating colours, and the typing test
// over it (TypingSession): the learner types each character through the Tessel
// input method into the small box tmpText; the display colours it right or
// wrong and the cursor moves on. The window also opens texts and examples,
// saves the display and the word list, and leads to the options and the
// result dialog.
class TypingWindow : public QDialog, public OpenedTextReceiver {
    Q_OBJECT
public:
    explicit TypingWindow(CleaveContext& context, QWidget* parent = nullptr);
    ~TypingWindow() override;

    // The window's load: pictures, settings, and this window becomes the one
    // that receives opened texts. False (after its message) when a picture is
    // missing: the program must end.
    bool load();

    void showOpenedText(const QString& text, const QString& tags,
                        const std::function<void(int, int)>& progress) override;

    // The buttons and menu entries.
    void showFileMenu();
    void showCalcMenu();
    void openTestFile();
    void openExample();
    void openExample(const QString& path);
    void addWord();
    // "自定义词列表…": the learner's custom words, to change or delete.
    void customWordList();
    void saveWordList();
    void saveResult();
    void showStatistics();
    void saveStatistics();
    void showOptions();
    void startTest();
    void pauseTest();
    void endTest();

    // Test hooks.
    TypingSession& test() { return *m_test; }
    CodeLookup* codeLookup() const { return m_codes.get(); }

    static QString tipsText();

protected:
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Asks where to save; a name without an extension gets suffix. The folder
    // is remembered. Empty when the learner cancels.
    QString askSavePath(const QString& caption, const QString& filter, const QString& suffix);
    // "<what>没有保存：<error>" over the window.
    void reportNotSaved(const QString& what, const QString& error);
    void buildMenus();
    void sync();
    void showJudgements();
    void placeInputBox();
    void showCursor();
    void boxChanged(const QString& text);
    bool boxEvent(QEvent* event);
    bool displayEvent(QEvent* event);
    void discardComposition();
    void emptyBox();
    void testEnded();
    void showResult();
    void countdownTick();
    void unload();
    void popUp(QMenu* menu, QPushButton* under);

    CleaveContext& m_context;
    std::unique_ptr<CodeLookup> m_codes;
    std::unique_ptr<TypingSession> m_test;
    std::unique_ptr<TestOverlays> m_overlays;
    bool m_loaded = false;
    bool m_unloaded = false;
    // While the window clears a pending composition, what the input method
    // commits is not typing.
    bool m_discarding = false;
    QString m_preedit;

    QLabel* m_LabelFc;
    QFrame* m_Shape1;
    QLabel* m_lblTips;
    QTextEdit* m_mainText;
    QLineEdit* m_tmpText;
    QPushButton* m_CmdStartTest;
    QPushButton* m_CmdPauTest;
    QPushButton* m_CmdEndTest;
    QPushButton* m_cmdFile;
    QPushButton* m_CmdCalc;
    QPushButton* m_CmdSetting;
    QPushButton* m_CmdQuit;
    QStatusBar* m_StatusBar1;
    QLabel* m_panel1;
    QLabel* m_panel2;
    QTimer* m_Timer1;
    QTimer* m_tmrLimitTime;

    QMenu* m_mnuFile = nullptr;
    QMenu* m_mnuCalc = nullptr;
    QAction* m_mnuOpenTestFile = nullptr;
    QAction* m_mnuOpenExample = nullptr;
    QAction* m_mnuAddWord = nullptr;
    QAction* m_mnuZdyWordList = nullptr;
    QAction* m_mnuSaveTestFile = nullptr;
    QAction* m_mnuSaveResult = nullptr;
    QAction* m_mnuStaInfo = nullptr;
    QAction* m_mnuStaSave = nullptr;
};
