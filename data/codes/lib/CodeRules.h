#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

// The Tessel code rules, shared by the data generator and its tests.
namespace tessel::codes {

// A character's standard code: its four-digit four-corner code with trailing
// zeros removed, at least one digit kept ("1000" -> "1", "1020" -> "102").
// Returns an empty string when the input is not four ASCII digits.
QString standardCharCode(QStringView fourCorner);

// A word's standard code from the standard codes of its characters, in order:
// one character keeps its code; two take the first three digits of each;
// three the first two of each; four the first two of the first, the first of
// the second and third, the first two of the fourth; five or more the first
// two of the first and the first of each of the next four. Codes shorter
// than four digits simply have fewer digits to give, so a word that contains
// such characters gets a code shorter than six digits. Empty input gives "".
QString wordCode(const QStringList& charCodes);

// One entry of the per-character code index: the code's digits as four
// 4-bit groups from the most significant, 15 for a missing digit; 0xFFFF for
// a character without a code.
quint16 packIndexEntry(QStringView code);
QString unpackIndexEntry(quint16 entry);

// True when `shortCode` is a proper prefix of `code` (a usable short code).
bool isShortCodeOf(QStringView shortCode, QStringView code);

} // namespace tessel::codes
