#pragma once

#include <QDialog>

class QLabel;
class QListWidget;
class QPushButton;
class ProgressChart;
class TesselContext;

// Every earlier result of one exercise, newest first, in padded columns under
// a header row, and beside them a chart of the runs (speed and correctness).
class HistoryWindow : public QDialog {
    Q_OBJECT
public:
    explicit HistoryWindow(TesselContext& context, QWidget* parent = nullptr);
    ~HistoryWindow() override;

    // The exercise whose results are listed.
    void setFrmName(const QString& frmName) { m_frmName = frmName; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void activate();

    TesselContext& m_context;
    QString m_frmName;
    QLabel* Label1;
    QListWidget* List1;
    ProgressChart* m_chart;
    QPushButton* m_exit;
    bool m_activated = false;
};
