#pragma once

#include <QList>
#include <QMap>
#include <QString>

#include <optional>

namespace tessel::codes {

// Four-corner codes from a Unihan data file (plain text or .bz2): the first
// value of every kFourCornerCode line, as four digits, by code point.
std::optional<QMap<char32_t, QString>> readFourCornerCodes(const QString& path, QString* error);

// Four-corner codes worked out from the characters' shapes for characters
// that Unihan leaves without one (UTF-8 text; "#" starts a comment line).
// A line holds the character, its four corners, upper left to lower right,
// each a digit with the name of its stroke class (0头 1横 2垂 3点 4叉 5插
// 6方 7角 8八 9小) or a bare 0 for a corner without a stroke of its own,
// then the code, which must be the four digits, then free text (the
// evidence). nullopt and *error, naming the line, for a malformed line or a
// character listed twice.
std::optional<QMap<char32_t, QString>> parseSupplementaryCodes(const QByteArray& text,
                                                               QString* error);
std::optional<QMap<char32_t, QString>> readSupplementaryCodes(const QString& path, QString* error);

// Adds the supplementary codes to Unihan's. False and *error, naming the
// characters, when any of them has a code there already: the supplement
// only fills gaps, it never replaces a Unihan code.
bool addSupplementaryCodes(QMap<char32_t, QString>& codes,
                           const QMap<char32_t, QString>& supplement, QString* error);

struct DictWord {
    QString word;
    qint64 count = 0;
};

// Words and counts of a word-frequency dictionary with lines "word count [tag]",
// in file order. The tags are not used.
std::optional<QList<DictWord>> readWordCounts(const QString& path, QString* error);

} // namespace tessel::codes
