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

// The history list's padded line for a row (the columns line up under the
// header in a fixed-pitch font).
QString historyLine(const ResultRow& row);

} // namespace ResultStore
