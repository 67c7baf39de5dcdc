#pragma once

#include <QDialog>

class CleaveContext;
class QLabel;
class QPushButton;
class QStackedWidget;
class QTabBar;
class QTableWidget;

// "详细信息": every distinct word of the test text by length class with its
// count and codes, the learner's typing in numbers, and the two key-count
// dialogs. The tables must have been built (Statistics::buildTextStatistics).
class DetailedStatisticsDialog : public QDialog {
    Q_OBJECT
public:
    explicit DetailedStatisticsDialog(CleaveContext& context, QWidget* parent = nullptr);
    ~DetailedStatisticsDialog() override;

    // "全文键数(&K)…" and "用户输入(&U)…".
    void showTextKeys();
    void showUserKeys();

private:
    void showTab(int index);

    CleaveContext& m_context;
    QTabBar* m_tspWords;
    QStackedWidget* m_grids;
};
