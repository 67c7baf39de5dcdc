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

// A class list is a small file; anything larger is not one.
constexpr qint64 maxFileBytes = 1024 * 1024;

// The longest name accepted, in characters.
constexpr int maxNameLength = 60;

} // namespace ClassList

} // namespace Classroom
