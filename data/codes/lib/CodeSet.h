#pragma once

#include "Sources.h"

#include <QHash>
#include <QList>
#include <QString>

namespace tessel::codes {

class Gbk;

struct CharEntry {
    QString hz;         // one character
    QString fourCorner; // the four-digit source code
    QString code;       // standard code
    qint64 frequency = 0;
    QString jm1; // one-key short code, or empty
    QString jm2; // two-key short code, or empty
};

struct WordEntry {
    QString hz;   // two or more characters
    QString code; // standard code by the word rule
    qint64 count = 0;
    QString jm1;
    QString jm2;
};

// How many items get short codes. Each short code carries a few candidates in
// frequency order, so that the short-code drills have enough distinct items.
struct ShortCodePolicy {
    int oneKeyCharsPerDigit = 8;
    int twoKeyCharsPerPrefix = 3;
    int oneKeyWordsPerDigit = 5;
    int twoKeyWordsPerPrefix = 2;
    int commonChars = 3500;  // two-key character codes go to these only
    int commonWords = 30000; // two-key word codes go to these only
    int maxShortWordLength = 8;
};

// Every coded character and word with its codes: the single source of all
// shipped code data.
class CodeSet {
public:
    // Characters: those with a four-corner code that are one two-byte GBK
    // character. Their frequency is the summed count of the dictionary words
    // that contain them. Words: the dictionary's words of two or more
    // characters, all of them coded.
    static CodeSet build(const QMap<char32_t, QString>& fourCorner, const QList<DictWord>& dict,
                         Gbk& gbk, const ShortCodePolicy& policy = {});

    // Characters by falling frequency (ties by code point).
    const QList<CharEntry>& chars() const { return m_chars; }
    // Words by falling count (ties by text).
    const QList<WordEntry>& words() const { return m_words; }
    // The standard code of a character, or empty when it has none.
    QString charCode(QStringView hz) const;
    // Rank of a character in chars(), or -1.
    qsizetype charRank(QStringView hz) const;

private:
    void assignShortCodes(const ShortCodePolicy& policy);

    QList<CharEntry> m_chars;
    QList<WordEntry> m_words;
    QHash<QString, qsizetype> m_charRank;
};

} // namespace tessel::codes
