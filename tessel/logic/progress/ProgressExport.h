#pragma once

#include <QString>

// "导出成绩…": the result history and the per-item record as two CSV files
// (UTF-8 with a byte-order mark, so spreadsheet programs read the Chinese;
// CR LF line ends; fields as SpreadsheetCsv writes them: quoted where they need
// it, codes and formula-like texts with an apostrophe in front).
namespace ProgressExport {

// The per-item file written beside the results file:
// "成绩.csv" → "成绩-字词记录.csv".
QString itemFileName(const QString& resultsPath);

// Writes both files; false with *error (Chinese) when one could not be
// written. A data folder without a per-item record gives an item file with
// its header only.
bool write(const QString& appFolder, const QString& resultsPath, QString* error = nullptr);

} // namespace ProgressExport
