#pragma once

#include <QList>
#include <QMap>
#include <QString>

#include <optional>

namespace tessel::codes {

// Four-corner codes from a Unihan data file (plain text or .bz2): the first
// value of every kFourCornerCode line, as four digits, by code point.
std::optional<QMap<char32_t, QString>> readFourCornerCodes(const QString& path, QString* error);

struct DictWord {
    QString word;
    qint64 count = 0;
};

// Words and counts of a word-frequency dictionary with lines "word count [tag]",
// in file order. The tags are not used.
std::optional<QList<DictWord>> readWordCounts(const QString& path, QString* error);

} // namespace tessel::codes
