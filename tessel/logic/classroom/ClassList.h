#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace Classroom {

// The class list a teacher keeps in a spreadsheet: a CSV file whose first
// column holds the learners' names, one learner a row. The file may be UTF-8
// (with or without a byte-order mark) or GBK, as Chinese spreadsheet programs
// save it; fields may be quoted, with "" for a quote inside. Blank rows and a
// heading row ("姓名", "name") are skipped.
namespace ClassList {

// The names in file order; nullopt with a Chinese *error when the file cannot
// be read, holds no name, repeats a name, or a name is unusable.
std::optional<QStringList> read(const QString& path, QString* error);
std::optional<QStringList> parse(const QByteArray& bytes, QString* error);

// The longest name accepted, in characters.
constexpr int maxNameLength = 60;

} // namespace ClassList

// Splits CSV text into rows of fields (RFC 4180: quoted fields may hold
// commas, quotes written twice, and line breaks).
QList<QStringList> parseCsv(const QString& text);
// One CSV field, quoted when it needs to be.
QString csvField(const QString& value);

} // namespace Classroom
