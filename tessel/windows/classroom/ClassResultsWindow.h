#pragma once

#include "logic/classroom/ClassReport.h"

#include <QDialog>

#include <functional>
#include <optional>
#include <vector>

class DialogService;
class QComboBox;
class QLabel;
class QPushButton;
class QSortFilterProxyModel;
class QTableView;

// The teacher's window "班级成绩": every learner of the class by exercise,
// with the latest result, the best effective speed and the trend, read from
// the class server with the teacher's account. The table sorts by any column
// and can be narrowed to one exercise; "导出 CSV…" saves what it shows.
// The server is read on a worker thread, so the window never freezes.
class ClassResultsWindow : public QDialog {
    Q_OBJECT
public:
    struct Fetched {
        std::optional<std::vector<Classroom::ReportRow>> rows;
        std::vector<Classroom::RefusedResult> refused;
        Classroom::Problem problem;
    };

    // conninfo: the teacher's connection ("service=tessel-classroom-teacher").
    ClassResultsWindow(DialogService& dialogs, QString conninfo, QWidget* parent = nullptr);
    ~ClassResultsWindow() override;

    // Reads the table again (also done once when the window first shows).
    void refresh();
    bool isLoading() const { return m_loading; }

    const Classroom::ClassReportModel& model() const { return *m_model; }

Q_SIGNALS:
    // After each reading; ok is false when the server could not be read.
    void loaded(bool ok);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void showFetched(const Fetched& fetched);
    void exportCsv();
    void filterExercise(int index);

    DialogService& m_dialogs;
    QString m_conninfo;
    Classroom::ClassReportModel* m_model;
    QSortFilterProxyModel* m_proxy;
    QLabel* lblStatus;
    QComboBox* cboExercise;
    QTableView* grdResults;
    QPushButton* cmdRefresh;
    QPushButton* cmdExport;
    QPushButton* cmdClose;
    bool m_loading = false;
    bool m_shownOnce = false;
};
