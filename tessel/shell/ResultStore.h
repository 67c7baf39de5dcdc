#pragma once

#include <QString>

#include <optional>
#include <vector>

// One row of resultTable in "resultDB.dat".
struct ResultRow {
    QString frmName;     // the exercise name
    QString startTime;   // "yyyy/mm/dd  hh:mm:ss"
    QString userTime;    // minutes, "#0.0"
    QString correctness; // "##0%"
    QString typeSpeed;   // "##0"
    QString validity;    // "##0"
};

// The results database: rows are only ever appended. Each call opens and
// closes its own connection to AppFolder + "resultDB.dat".
namespace ResultStore {

QString fileName(const QString& appFolder);

// Appends the row; when this returns true the row is on disk.
bool append(const QString& appFolder, const ResultRow& row, QString* error = nullptr);

// Every row of the exercise, oldest first.
std::optional<std::vector<ResultRow>> history(const QString& appFolder, const QString& frmName,
                                              QString* error = nullptr);

// Why the results database could not be written (or read), in words for
// the learner: missing, read-only, its folder read-only, the disk full, or
// damaged or in use. `technical` is the database's own error text.
QString failureReason(const QString& appFolder, const QString& technical, bool writing);

// Where the columns of the history lines begin, in characters: start time,
// used time, correctness, typing speed, effective speed. The padding puts
// them there for every row whose values are at most ten characters long.
std::vector<int> historyColumns();

// The history list's padded line for a row (the columns line up under the
// header in a fixed-pitch font).
QString historyLine(const ResultRow& row);

} // namespace ResultStore
