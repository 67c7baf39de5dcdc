/*
 * Shows the class server's report in a table that can be sorted and filtered. refresh starts a
 * QtConcurrent job that opens its own session from a copy of the connection string and fetches the
 * rows and the refused results. A QFutureWatcher hands the resulting Fetched to showFetched on the
 * GUI thread, and m_loading keeps a second reading from starting in the meantime. showFetched
 * fills the model, rebuilds the exercise list while keeping the chosen exercise, and reports
 * through loaded. The table reads the model through a proxy that sorts on Qt::UserRole and filters
 * on the Exercise column; exportCsv writes the proxy's rows.
 */
#include "windows/classroom/ClassResultsWindow.h"
#include "windows/classroom/ClassResultsWindowNames.h"

#include "platform/DialogService.h"

#include <QComboBox>
#include <QDateTime>
#include <QFile>
#include <QFutureWatcher>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSaveFile>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

namespace names = ClassResultsWindowNames;

using Classroom::ClassReportModel;

ClassResultsWindow::ClassResultsWindow(DialogService& dialogs, QString conninfo, QWidget* parent)
    : QDialog(parent, Qt::Window)
    , m_dialogs(dialogs)
    , m_conninfo(std::move(conninfo))
    , m_model(new ClassReportModel(this))
    , m_proxy(new QSortFilterProxyModel(this))
    , lblStatus(new QLabel(this))
    , cboExercise(new QComboBox(this))
    , grdResults(new QTableView(this))
    , cmdRefresh(new QPushButton(QStringLiteral("刷新"), this))
    , cmdExport(new QPushButton(QStringLiteral("导出 CSV…"), this))
    , cmdClose(new QPushButton(QStringLiteral("关闭"), this)) {
    setObjectName(names::frmClassResults);
    setWindowTitle(QStringLiteral("班级成绩"));
    lblStatus->setObjectName(names::lblStatus);
    cboExercise->setObjectName(names::cboExercise);
    grdResults->setObjectName(names::grdResults);
    cmdRefresh->setObjectName(names::cmdRefresh);
    cmdExport->setObjectName(names::cmdExport);
    cmdClose->setObjectName(names::cmdClose);

    m_proxy->setSourceModel(m_model);
    // Sorting compares what the model returns for Qt::UserRole, not the displayed text.
    m_proxy->setSortRole(Qt::UserRole);
    m_proxy->setFilterKeyColumn(ClassReportModel::Exercise);
    grdResults->setModel(m_proxy);
    grdResults->setSortingEnabled(true);
    grdResults->sortByColumn(-1, Qt::AscendingOrder); // class-list order until a click
    grdResults->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdResults->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdResults->setAlternatingRowColors(true);
    grdResults->verticalHeader()->hide();
    grdResults->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    grdResults->horizontalHeader()->setStretchLastSection(true);
    // Index 0 is the "all exercises" entry; filterExercise and showFetched both treat index 0 as
    // no filter.
    cboExercise->addItem(QStringLiteral("全部练习"));
    cboExercise->setMinimumContentsLength(10);
    cmdClose->setDefault(true);

    auto* filter = new QHBoxLayout;
    auto* filterLabel = new QLabel(QStringLiteral("练习："), this);
    filterLabel->setBuddy(cboExercise);
    filter->addWidget(filterLabel);
    filter->addWidget(cboExercise);
    filter->addStretch(1);
    filter->addWidget(lblStatus);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdRefresh);
    buttons->addWidget(cmdExport);
    buttons->addStretch(1);
    buttons->addWidget(cmdClose);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(filter);
    layout->addWidget(grdResults, 1);
    layout->addLayout(buttons);
    resize(900, 520);

    connect(cmdRefresh, &QPushButton::clicked, this, &ClassResultsWindow::refresh);
    connect(cmdExport, &QPushButton::clicked, this, &ClassResultsWindow::exportCsv);
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::accept);
    connect(cboExercise, &QComboBox::currentIndexChanged, this,
            &ClassResultsWindow::filterExercise);
}

ClassResultsWindow::~ClassResultsWindow() = default;

void ClassResultsWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Only the first show starts a reading; showing the window again after hiding it keeps the
    // table as it is.
    if (!m_shownOnce) {
        m_shownOnce = true;
        refresh();
    }
}

void ClassResultsWindow::refresh() {
    // While a reading is in flight, further calls are dropped; the refresh button is also disabled
    // until showFetched runs.
    if (m_loading)
        return;
    m_loading = true;
    cmdRefresh->setEnabled(false);
    lblStatus->setStyleSheet(QString());
    lblStatus->setText(QStringLiteral("正在读取班级服务器……"));
    // Parented to the window, the watcher deletes itself after it delivers its one result.
    auto* watcher = new QFutureWatcher<Fetched>(this);
    connect(watcher, &QFutureWatcher<Fetched>::finished, this, [this, watcher] {
        watcher->deleteLater();
        showFetched(watcher->result());
    });
    // The worker captures only this copy of the connection string, so it uses no member of the
    // window off the GUI thread.
    const QString conninfo = m_conninfo;
    watcher->setFuture(QtConcurrent::run([conninfo] {
        Fetched fetched;
        auto session = Classroom::PgSession::open(conninfo, &fetched.problem);
        if (!session)
            return fetched;
        fetched.rows = Classroom::ClassReport::fetch(*session, &fetched.problem);
        // Rows and refused results come from one session; if the refused list cannot be read, rows
        // is reset so the whole reading counts as failed, and fetchRefused reports into the same
        // problem.
        if (fetched.rows) {
            auto refused = Classroom::ClassReport::fetchRefused(*session, &fetched.problem);
            if (!refused)
                fetched.rows.reset();
            else
                fetched.refused = std::move(*refused);
        }
        return fetched;
    }));
}

void ClassResultsWindow::showFetched(const Fetched& fetched) {
    m_loading = false;
    cmdRefresh->setEnabled(true);
    // On failure the previous table stays; only the status line turns red, with the message as its
    // text and the detail as its tooltip.
    if (!fetched.rows) {
        lblStatus->setStyleSheet(QStringLiteral("color: #b00020;"));
        lblStatus->setText(fetched.problem.message);
        lblStatus->setToolTip(fetched.problem.detail);
        Q_EMIT loaded(false);
        return;
    }
    // The chosen exercise is remembered by name because the list is rebuilt below; an empty string
    // stands for all exercises.
    const QString chosen = cboExercise->currentIndex() > 0 ? cboExercise->currentText() : QString();
    QStringList exercises;
    QStringList learners;
    // Exercises are collected without duplicates or empty names. Students are counted by distinct
    // role values, so three rows from two roles give a count of 2.
    for (const Classroom::ReportRow& row : *fetched.rows) {
        if (!row.exercise.isEmpty() && !exercises.contains(row.exercise))
            exercises << row.exercise;
        if (!learners.contains(row.role))
            learners << row.role;
    }
    exercises.sort();
    m_model->setRows(*fetched.rows);
    {
        // Signals are blocked so that clearing and refilling the list does not filter on each
        // intermediate index. A vanished exercise gives indexOf -1, and -1 + 1 = 0 selects all;
        // one found at position 2 becomes index 3.
        const QSignalBlocker blocker(cboExercise);
        cboExercise->clear();
        cboExercise->addItem(QStringLiteral("全部练习"));
        cboExercise->addItems(exercises);
        cboExercise->setCurrentIndex(std::max(0, int(exercises.indexOf(chosen)) + 1));
    }
    filterExercise(cboExercise->currentIndex());
    QString status = QStringLiteral("共 %1 名学生，更新于 %2")
                         .arg(learners.size())
                         .arg(QTime::currentTime().toString(QStringLiteral("HH:mm:ss")));
    if (!fetched.refused.empty())
        status += QStringLiteral("；另有 %1 条成绩被服务器拒收，不计入表中（指向这里可看原因）")
                      .arg(fetched.refused.size());
    // The tooltip is replaced on every success, so the error detail from an earlier failed reading
    // does not linger.
    lblStatus->setToolTip(Classroom::ClassReport::refusedText(fetched.refused).trimmed());
    lblStatus->setText(status);
    Q_EMIT loaded(true);
}

void ClassResultsWindow::filterExercise(int index) {
    // Index 0 (all) and -1 (an empty list) both clear the filter.
    if (index <= 0) {
        m_proxy->setFilterFixedString(QString());
    } else {
        // The whole name, not a part of it.
        m_proxy->setFilterRegularExpression(QRegularExpression(
            QLatin1Char('^') + QRegularExpression::escape(cboExercise->itemText(index)) +
            QLatin1Char('$')));
    }
}

void ClassResultsWindow::exportCsv() {
    const QString path =
        m_dialogs.saveFileName(this, QStringLiteral("导出班级成绩"), QStringLiteral("班级成绩.csv"),
                               QStringLiteral("CSV 文件 (*.csv)"));
    if (path.isEmpty())
        return;
    std::vector<Classroom::ReportRow> shown; // in the order and selection on screen
    for (int r = 0; r < m_proxy->rowCount(); ++r)
        shown.push_back(m_model->rows()[size_t(m_proxy->mapToSource(m_proxy->index(r, 0)).row())]);
    // QSaveFile replaces the target only on commit, so a failed open, write or commit leaves any
    // earlier file untouched.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(Classroom::ClassReport::csv(shown)) < 0 ||
        !file.commit()) {
        m_dialogs.message(this, QStringLiteral("无法保存 %1：%2").arg(path, file.errorString()),
                          windowTitle(), DialogService::Icon::Warning);
        return;
    }
    // The export message overwrites the status line until the next reading.
    lblStatus->setText(QStringLiteral("已导出到 %1").arg(path));
}
