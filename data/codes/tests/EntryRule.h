#pragma once

// A test copy of the code-book content rule that the maintenance tools
// enforce on every row (the programs carry the real one): both fields set,
// code at most 6 characters, text at most 8 characters starting with a
// two-byte GBK character, then the rule of the named table. Lengths count
// characters; every text here is BMP-only, so QString length is the count.
#include "Gbk.h"

#include <QString>

inline bool entryFitsTable(const QString& code, const QString& text, const QString& table,
                           tessel::codes::Gbk& gbk) {
    if (code.isEmpty() || text.isEmpty()) {
        return false;
    }
    if (code.size() >= 7 || !gbk.isDoubleByte(text[0].unicode()) || text.size() >= 9) {
        return false;
    }
    const qsizetype c = code.size();
    const qsizetype t = text.size();
    if (table == u"less4") {
        return t == 1 && c < 4;
    }
    if (table == u"equal4") {
        return t == 1 && c == 4;
    }
    if (table == u"more4") {
        return t == 1;
    }
    if (table == u"Zi1jm") {
        return t == 1 && c == 1;
    }
    if (table == u"Zi2jm") {
        return t == 1 && c == 2;
    }
    if (table == u"Ci1jm") {
        return t > 1 && c == 1;
    }
    if (table == u"Ci2jm") {
        return t > 1 && c == 2;
    }
    if (table == u"Ci2") {
        return t == 2;
    }
    if (table == u"Ci3") {
        return t == 3;
    }
    if (table == u"Ci4") {
        return t == 4;
    }
    if (table == u"Cid") {
        return t > 4;
    }
    return true; // playziku and names matching no rule
}
