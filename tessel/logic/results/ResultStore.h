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

    bool operator==(const ResultRow&) const = default;
};

// The results database: rows are only ever appended. Each call opens and
// closes its own connection to AppFolder + "resultDB.dat". The learner waits
// for every call, so a file that another program keeps locked is waited for
// only briefly instead of freezing the window.
//
// A finished run's result is never dropped because the file is busy: when
// another program holds it locked (or the disk is full), the row is kept and
// a writer thread of the store goes on trying, with long waits, in the
// background; rows that come meanwhile queue behind it, so the file keeps the
// order of the runs. When it has waited a minute (setPatienceForTests) the
// learner is told through StoreNotices, and it keeps trying; at the program's
// end it tries once more, and what still cannot be stored then goes into the
// text file "未保存的成绩.txt" in the data folder.
namespace ResultStore {

QString fileName(const QString& appFolder);

// Appends the row. True when the row is on disk or kept for the writer
// (waiting() then counts it); StoreNotices::resultWritten follows once the
// writer has stored it. False when the file cannot take it at all (missing,
// damaged, read-only): *error says in Chinese what stood in the way.
bool append(const QString& appFolder, const ResultRow& row, QString* error = nullptr);

// Rows of the data folder kept for the writer, not on disk yet.
int waiting(const QString& appFolder);
// Waits until the writer has stored every kept row, for at most `waitMs`;
// whether it has.
bool flushWaiting(int waitMs);
// The file of the rows that could not be stored before the program ended.
QString unsavedFileName(const QString& appFolder);
// Test hook: how long the writer tries before the learner is told.
void setPatienceForTests(int ms);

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
