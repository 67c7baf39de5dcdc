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
// closes its own connection to AppFolder + "resultDB.dat". The learner waits
// for every call, so a file that another program keeps locked fails after a
// short wait instead of freezing the window.
namespace ResultStore {

QString fileName(const QString& appFolder);

// Appends the row; when this returns true the row is on disk. Otherwise
// *error says in Chinese what stood in the way.
bool append(const QString& appFolder, const ResultRow& row, QString* error = nullptr);

// Every row of the exercise, oldest first. Otherwise *error says in Chinese
// why the rows could not be read.
std::optional<std::vector<ResultRow>> history(const QString& appFolder, const QString& frmName,
                                              QString* error = nullptr);

// Where the columns of the history lines begin, in characters: start time,
// used time, correctness, typing speed, effective speed. The padding puts
// them there for every row whose values are at most ten characters long.
std::vector<int> historyColumns();

// Copies the rows of resultTable that can still be read from a damaged
// results file into `freshPath` (a sound results file), keeping their ids:
// the rows in stored order up to the first unreadable page, then every later
// id that can be looked up on its own. The number of rows copied; nothing
// when the fresh file cannot be written.
std::optional<int> copyReadableRows(const QString& damagedPath, const QString& freshPath,
                                    QString* error = nullptr);

// The history list's padded line for a row (the columns line up under the
// header in a fixed-pitch font).
QString historyLine(const ResultRow& row);

} // namespace ResultStore
