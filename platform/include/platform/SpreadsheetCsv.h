#pragma once

#include <QString>
#include <QStringList>

// CSV files that teachers and learners open in a spreadsheet program
// (RFC 4180: fields with a comma, a quote or a line break are quoted, a quote
// inside written twice). A spreadsheet program does more than read a CSV
// field: it takes a field that starts with = + - @ (and, in some programs, a
// tab or CR) for a formula and runs it, and it reads a field of digits as a
// number, dropping its leading zeros. Text that came from a learner or a
// class list could be made to do either, so such text goes out with an
// apostrophe in front, which spreadsheet programs read as "this is text" (a
// program that does not shows the apostrophe, and runs nothing).
namespace SpreadsheetCsv {

// A field of text: the apostrophe in front when it starts with a formula
// character, then quoted when needed.
QString text(const QString& value);

// A code (digits typed on the keypad): always with the apostrophe in front,
// so that "0391" stays 0391 and not 391.
QString code(const QString& value);

// A number the program computed itself: as it is.
QString number(const QString& value);

// One line of fields made by the functions above, without its line end.
QString line(const QStringList& fields);

// Splits CSV text into rows of fields (quoted fields may hold commas, quotes
// written twice, and line breaks); CR LF and LF both end a row.
QList<QStringList> parse(const QString& text);

} // namespace SpreadsheetCsv
