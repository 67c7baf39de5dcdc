#pragma once

#include "logic/classroom/PgSession.h"

#include <QAbstractTableModel>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace Classroom {

// One line of the teacher's table: a learner and an exercise. A learner who
// has sent nothing yet has one line without an exercise.
struct ReportRow {
    QString learner;  // the name on the class list
    QString role;     // the login role
    QString exercise; // empty when the learner has no results
    int attempts = 0;
    QString latestStart; // the latest result's start time, as tessel wrote it
    QString latestCorrectness;
    QString latestSpeed;
    QString latestValidity;
    std::optional<int> bestValidity; // the best effective speed
    // How the effective speed moved over the latest ten results: the slope
    // of a least-squares line, in characters per minute per result.
    std::optional<double> trend;
};

// A result the server refused, as the learner's program reported it.
struct RefusedResult {
    QString learner;   // the name on the class list (the login role when not on it)
    QString exercise;  // as the learner's program sent it
    QString reason;    // in Chinese
    QString refusedAt; // server time, "yyyy-MM-dd HH:mm"
};

namespace ClassReport {

// Builds the table on the server, in class-list order, exercises by name.
// The teacher's role sees everybody; a learner's role sees only its own
// results and no class list, so it gets nothing useful.
std::optional<std::vector<ReportRow>> fetch(PgSession& session, Problem* problem);
// Connects with the connection string, then fetches.
std::optional<std::vector<ReportRow>> fetch(const QString& conninfo, Problem* problem);

// The refused results, in class-list order, newest first per learner; none
// on a server set up by an earlier version.
std::optional<std::vector<RefusedResult>> fetchRefused(PgSession& session, Problem* problem);
// Them as lines for a terminal, after a heading; empty when there are none.
QString refusedText(const std::vector<RefusedResult>& refused);

QStringList headers();
// The texts of a row's cells, as the window and the report show them.
QStringList cells(const ReportRow& row);
// The table as CSV (UTF-8 with a byte-order mark, CR LF line ends, which
// spreadsheet programs open with the Chinese intact).
QByteArray csv(const std::vector<ReportRow>& rows);
// The table as aligned text for a terminal (Chinese characters count as two
// columns).
QString text(const std::vector<ReportRow>& rows);

} // namespace ClassReport

// The report as a table model for the teacher's window.
class ClassReportModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column {
        Learner,
        Exercise,
        Attempts,
        LatestStart,
        LatestCorrectness,
        LatestSpeed,
        LatestValidity,
        BestValidity,
        Trend,
        ColumnCount
    };

    using QAbstractTableModel::QAbstractTableModel;

    void setRows(std::vector<ReportRow> rows);
    const std::vector<ReportRow>& rows() const { return m_rows; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    std::vector<ReportRow> m_rows;
};

} // namespace Classroom
