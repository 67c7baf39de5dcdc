/*
 * Provides pure conversions between digit codes. It trims a four-corner code to a standard code,
 * builds a word code from its characters' codes, and packs a code of up to four digits into a
 * 16-bit index entry and unpacks it again. isShortCodeOf tests for a proper prefix.
 */
#include "CodeRules.h"

namespace tessel::codes {

namespace {

bool allDigits(QStringView s) {
    for (QChar c : s) {
        if (c < u'0' || c > u'9') {
            return false;
        }
    }
    return true;
}

} // namespace

QString standardCharCode(QStringView fourCorner) {
    if (fourCorner.size() != 4 || !allDigits(fourCorner)) {
        return {};
    }
    qsizetype length = 4;
    // Trailing zeros are dropped, but at least one digit always stays: "4020" becomes "402",
    // "1000" becomes "1" and "0000" becomes "0".
    while (length > 1 && fourCorner[length - 1] == u'0') {
        --length;
    }
    return fourCorner.left(length).toString();
}

QString wordCode(const QStringList& charCodes) {
    const qsizetype n = charCodes.size();
    auto take = [&](qsizetype i, qsizetype digits) { return charCodes[i].left(digits); };
    // With two characters, "402" and "1234" give "402" + "123" = "402123". Words of five or more
    // characters use only their first five.
    switch (n) {
    case 0:
        return {};
    case 1:
        return charCodes[0].left(4);
    case 2:
        return take(0, 3) + take(1, 3);
    case 3:
        return take(0, 2) + take(1, 2) + take(2, 2);
    case 4:
        return take(0, 2) + take(1, 1) + take(2, 1) + take(3, 2);
    default:
        return take(0, 2) + take(1, 1) + take(2, 1) + take(3, 1) + take(4, 1);
    }
}

quint16 packIndexEntry(QStringView code) {
    if (code.isEmpty() || code.size() > 4 || !allDigits(code)) {
        return 0xFFFF;
    }
    quint16 value = 0;
    for (qsizetype i = 0; i < 4; ++i) {
        // Each digit takes one nibble, most significant first, and 15 fills the unused places, so
        // "42" becomes 0x42FF. An invalid code gives 0xFFFF, which unpacks to an empty code.
        const quint16 group = i < code.size() ? quint16(code[i].unicode() - u'0') : 15;
        value = quint16(value << 4 | group);
    }
    return value;
}

QString unpackIndexEntry(quint16 entry) {
    QString code;
    for (int shift = 12; shift >= 0; shift -= 4) {
        const int group = (entry >> shift) & 0xF;
        // Nibbles above 9 are skipped wherever they appear, so 0x42FF unpacks to "42".
        if (group <= 9) {
            code.append(QChar(u'0' + group));
        }
    }
    return code;
}

bool isShortCodeOf(QStringView shortCode, QStringView code) {
    return !shortCode.isEmpty() && shortCode.size() < code.size() && code.startsWith(shortCode);
}

} // namespace tessel::codes
