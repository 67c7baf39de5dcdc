#pragma once

#include <QCursor>
#include <QMainWindow>

#include <array>

class CleaveContext;
class QLabel;

// The main window of cleave: a background picture, four picture buttons with
// captions (分词测试, 分词结果处理, 帮助信息, 退出系统), the menu bar that
// reaches the same, and a status bar.
class CleaveMainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit CleaveMainWindow(CleaveContext& context, QWidget* parent = nullptr);
    ~CleaveMainWindow() override;

    // The window's load: the input-method check, the pictures unpacked into
    // the data folder, the background. False (after its message) when the
    // program must end.
    bool load();

    void openTypingTest();
    void openPreSplit();
    void openHelp();
    void showAbout();

    // Texts of the window's messages.
    static QString imeMissingMessage();
    static QString exitQuestion();

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildMenus();
    void buildButtons();
    void placeButtons();
    void DetectInputMethod();

    CleaveContext& m_context;
    QCursor m_hand;
    std::array<QLabel*, 4> m_pictures{};
    std::array<QLabel*, 4> m_captions{};
    QLabel* m_title = nullptr;
    QLabel* m_statusPanel = nullptr;
};
