/*
 * Builds the teacher's class report. One SQL query summarises each learner's results per exercise
 * on the server, fetch copies its rows into ReportRow values, and cells turns a row into the
 * display texts that text, csv and ClassReportModel all share. headers and cells must keep the
 * order of ClassReportModel::Column, because csv and the model index into them by those enum
 * values. Refused results are fetched and printed separately and never enter the table.
 */
#include "logic/classroom/ClassReport.h"

#include "logic/classroom/ClassList.h"

#include "platform/SpreadsheetCsv.h"

#include <QSqlQuery>

#include <algorithm>

namespace Classroom {

namespace ClassReport {

namespace {

// ranked numbers each learner's results per exercise newest first, by stored_at, then received_at,
// with result_id breaking ties, and counts them. summary takes the latest values from rn = 1, the
// best validity_cpm over all results, and the trend as the least-squares slope of validity_cpm
// against -rn over the ten newest, so older results lie to the left. For example, speeds 30, 35,
// 40 at rn 3, 2, 1 sit at x = -3, -2, -1, giving a slope of 5. With a single result the slope is
// NULL. The LEFT JOIN keeps learners without results as one row with a NULL exercise and attempts
// 0.
const char* const reportSql =
    "WITH ranked AS ("
    " SELECT learner, frm_name, start_time, correctness, type_speed, validity, validity_cpm,"
    "  row_number() OVER (PARTITION BY learner, frm_name"
    "   ORDER BY stored_at DESC, received_at DESC, result_id) AS rn,"
    "  count(*) OVER (PARTITION BY learner, frm_name) AS attempts"
    " FROM tessel_classroom.results),"
    " summary AS ("
    " SELECT learner, frm_name, max(attempts) AS attempts,"
    "  max(start_time) FILTER (WHERE rn = 1) AS latest_start,"
    "  max(correctness) FILTER (WHERE rn = 1) AS latest_correctness,"
    "  max(type_speed) FILTER (WHERE rn = 1) AS latest_speed,"
    "  max(validity) FILTER (WHERE rn = 1) AS latest_validity,"
    "  max(validity_cpm) AS best_validity,"
    "  regr_slope(validity_cpm::float8, (-rn)::float8) FILTER (WHERE rn <= 10) AS trend"
    " FROM ranked GROUP BY learner, frm_name)"
    " SELECT l.display_name, l.role_name, s.frm_name, coalesce(s.attempts, 0),"
    "  s.latest_start, s.latest_correctness, s.latest_speed, s.latest_validity,"
    "  s.best_validity, s.trend"
    " FROM tessel_classroom.learners l LEFT JOIN summary s ON s.learner = l.role_name"
    " ORDER BY l.list_no, s.frm_name";

// The value is rounded to one decimal before the arrow is chosen, so -0.04 prints "→ 0.0" rather
// than "↓ 0.0". For example, 2.36 gives "↑ 2.4" and -1.5 gives "↓ 1.5". A missing trend gives an
// empty cell.
QString trendText(const std::optional<double>& trend) {
    if (!trend)
        return QString();
    const QString amount = QString::number(std::abs(*trend), 'f', 1);
    if (amount == QStringLiteral("0.0"))
        return QStringLiteral("→ 0.0");
    return (*trend > 0 ? QStringLiteral("↑ ") : QStringLiteral("↓ ")) + amount;
}

// Columns a character takes in a terminal: two for the wide East Asian
// ranges, one otherwise.
int columns(const QString& text) {
    int width = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A surrogate pair is combined into one code point and its second unit skipped, so an
        // astral character is counted once. A lone high surrogate at the end counts as one narrow
        // column.
        const char32_t c = text.at(i).isHighSurrogate() && i + 1 < text.size()
                               ? QChar::surrogateToUcs4(text.at(i), text.at(i + 1))
                               : text.at(i).unicode();
        if (c > 0xFFFF)
            ++i;
        const bool wide = (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) ||
                          (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) ||
                          (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
                          (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x20000 && c <= 0x3FFFD);
        width += wide ? 2 : 1;
    }
    return width;
}

} // namespace

// Columns are read by their position in the select list. Best validity and trend stay nullopt when
// the server gives NULL, as it does for a learner without results. The latest-result texts are
// kept as the server returns them, not parsed.
std::optional<std::vector<ReportRow>> fetch(PgSession& session, Problem* problem) {
    QSqlQuery q;
    if (!session.exec(q, QString::fromLatin1(reportSql), {}, problem))
        return std::nullopt;
    std::vector<ReportRow> rows;
    while (q.next()) {
        ReportRow row;
        row.learner = q.value(0).toString();
        row.role = q.value(1).toString();
        row.exercise = q.value(2).toString();
        row.attempts = q.value(3).toInt();
        row.latestStart = q.value(4).toString();
        row.latestCorrectness = q.value(5).toString();
        row.latestSpeed = q.value(6).toString();
        row.latestValidity = q.value(7).toString();
        if (!q.value(8).isNull())
            row.bestValidity = q.value(8).toInt();
        if (!q.value(9).isNull())
            row.trend = q.value(9).toDouble();
        rows.push_back(std::move(row));
    }
    return rows;
}

// The session lives only through this fetch. When connecting fails, the open step's problem is
// returned with nullopt.
std::optional<std::vector<ReportRow>> fetch(const QString& conninfo, Problem* problem) {
    auto session = PgSession::open(conninfo, problem);
    if (!session)
        return std::nullopt;
    return fetch(*session, problem);
}

std::optional<std::vector<RefusedResult>> fetchRefused(PgSession& session, Problem* problem) {
    QSqlQuery q;
    Problem why;
    // coalesce shows a learner missing from the class list by login role. Learners on the list are
    // ordered by list_no, newest refusal first within each.
    if (!session.exec(
            q,
            QStringLiteral("SELECT coalesce(l.display_name, r.learner), r.frm_name, r.reason, "
                           "to_char(r.refused_at, 'YYYY-MM-DD HH24:MI') FROM "
                           "tessel_classroom.refused_results r LEFT JOIN tessel_classroom.learners "
                           "l ON l.role_name = r.learner ORDER BY l.list_no, r.refused_at DESC"),
            {}, &why)) {
        // A server without the refused-results schema counts as having no refusals rather than as
        // a failure. Only other failures reach the caller's problem.
        if (why.kind == Failure::NoSchema)
            return std::vector<RefusedResult>{};
        if (problem)
            *problem = why;
        return std::nullopt;
    }
    std::vector<RefusedResult> refused;
    while (q.next())
        refused.push_back({q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                           q.value(3).toString()});
    return refused;
}

// Returns an empty string when there are no refusals, so callers can append it unconditionally.
// Otherwise it gives a heading with the count and one indented line per refusal, time first.
QString refusedText(const std::vector<RefusedResult>& refused) {
    if (refused.empty())
        return QString();
    QString out =
        QStringLiteral("\n被服务器拒收的成绩（%1 条，不计入上表）：\n").arg(refused.size());
    for (const RefusedResult& r : refused)
        out +=
            QStringLiteral("  %1  %2  %3：%4\n").arg(r.refusedAt, r.learner, r.exercise, r.reason);
    return out;
}

// The order must match ClassReportModel::Column.
QStringList headers() {
    return {QStringLiteral("学生"),
            QStringLiteral("练习"),
            QStringLiteral("次数"),
            QStringLiteral("最近一次"),
            QStringLiteral("最近正确率"),
            QStringLiteral("最近打字速度"),
            QStringLiteral("最近有效速度"),
            QStringLiteral("最好有效速度"),
            QStringLiteral("趋势（字/分每次）")};
}

QStringList cells(const ReportRow& row) {
    // A learner without results still gets all nine cells: a placeholder exercise text, attempts
    // "0" and blanks.
    if (row.exercise.isEmpty())
        return {row.learner,
                QStringLiteral("（还没有成绩）"),
                QStringLiteral("0"),
                QString(),
                QString(),
                QString(),
                QString(),
                QString(),
                QString()};
    return {row.learner,
            row.exercise,
            QString::number(row.attempts),
            row.latestStart,
            row.latestCorrectness,
            row.latestSpeed,
            row.latestValidity,
            row.bestValidity ? QString::number(*row.bestValidity) : QString(),
            trendText(row.trend)};
}

QByteArray csv(const std::vector<ReportRow>& rows) {
    QByteArray out("\xEF\xBB\xBF");
    auto line = [&out](const QStringList& fields) {
        out += SpreadsheetCsv::line(fields).toUtf8() + "\r\n";
    };
    QStringList header;
    // The titles go through the same text guard as the other text cells.
    for (const QString& title : headers())
        header << SpreadsheetCsv::text(title);
    line(header);
    for (const ReportRow& row : rows) {
        // Names and the texts of results come from outside (a class list, a
        // learner's program): text, guarded against formulas. What the
        // server computed are plain numbers for a spreadsheet.
        QStringList fields;
        const QStringList shown = cells(row);
        for (qsizetype c = 0; c < shown.size(); ++c)
            fields << SpreadsheetCsv::text(shown[c]);
        // Three columns are replaced by numeric forms built from the row itself rather than the
        // display text. A trend of 2.36 thus goes out as 2.4, without the arrow. A missing value
        // is passed as empty text.
        fields[ClassReportModel::Attempts] = SpreadsheetCsv::number(QString::number(row.attempts));
        fields[ClassReportModel::BestValidity] = SpreadsheetCsv::number(
            row.bestValidity ? QString::number(*row.bestValidity) : QString());
        fields[ClassReportModel::Trend] =
            SpreadsheetCsv::number(row.trend ? QString::number(*row.trend, 'f', 1) : QString());
        // The placeholder exercise text is dropped in the CSV, leaving an empty field, while
        // attempts stays 0.
        if (row.exercise.isEmpty())
            fields[ClassReportModel::Exercise] = QString();
        line(fields);
    }
    return out;
}

// Works in two passes. The first finds each column's widest cell in terminal columns. The second
// pads every cell except the last in a line to that width plus two spaces. For example, with a
// width of 4, "学生" (4 columns) gets 2 spaces and "ab" gets 4.
QString text(const std::vector<ReportRow>& rows) {
    std::vector<QStringList> table{headers()};
    for (const ReportRow& row : rows)
        table.push_back(cells(row));
    // Sized from the headers. Every row from cells has the same nine entries, so the index stays
    // in range.
    std::vector<int> widths(size_t(headers().size()), 0);
    for (const QStringList& r : table)
        for (qsizetype c = 0; c < r.size(); ++c)
            widths[size_t(c)] = std::max(widths[size_t(c)], columns(r[c]));
    QString out;
    for (const QStringList& r : table) {
        QString line;
        for (qsizetype c = 0; c < r.size(); ++c) {
            line += r[c];
            if (c + 1 < r.size())
                line += QString(widths[size_t(c)] - columns(r[c]) + 2, QLatin1Char(' '));
        }
        out += line + QLatin1Char('\n');
    }
    return out;
}

} // namespace ClassReport

void ClassReportModel::setRows(std::vector<ReportRow> rows) {
    // The reset tells attached views to drop all indexes and rows they hold before the vector is
    // replaced.
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

int ClassReportModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_rows.size());
}

int ClassReportModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant ClassReportModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount())
        return QVariant();
    const ReportRow& row = m_rows[size_t(index.row())];
    if (role == Qt::DisplayRole)
        return ClassReport::cells(row).value(index.column());
    // Right-aligns every column from Attempts onward except the start time.
    if (role == Qt::TextAlignmentRole && index.column() >= Attempts &&
        index.column() != LatestStart)
        return int(Qt::AlignRight | Qt::AlignVCenter);
    // Gives sort keys. "85%" becomes 85, and text that is not a number becomes 0. A missing best
    // speed becomes -1 and a missing trend -1e9, so both sort below real values. Other columns
    // sort by their display text.
    if (role == Qt::UserRole) { // for sorting: numbers as numbers
        switch (index.column()) {
        case Attempts:
            return row.attempts;
        case LatestValidity:
        case LatestSpeed:
            return (index.column() == LatestSpeed ? row.latestSpeed : row.latestValidity).toInt();
        case LatestCorrectness:
            return QString(row.latestCorrectness).remove(QLatin1Char('%')).toInt();
        case BestValidity:
            return row.bestValidity ? QVariant(*row.bestValidity) : QVariant(-1);
        case Trend:
            return row.trend ? QVariant(*row.trend) : QVariant(-1e9);
        default:
            return ClassReport::cells(row).value(index.column());
        }
    }
    return QVariant();
}

QVariant ClassReportModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return ClassReport::headers().value(section);
    // Vertical headers and other roles are left to the base class.
    return QAbstractTableModel::headerData(section, orientation, role);
}

} // namespace Classroom
