#pragma once

#include "Sources.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

namespace tessel::codes {

struct CharEntry {
    QString hz;         // one character
    QString fourCorner; // the four-digit source code
    QString code;       // standard code
    qint64 frequency = 0;
    QString jm1;        // one-key short code (a proper prefix of code), or empty
    QString jm2;        // two-key short code (a proper prefix of code), or empty
    bool basic = false; // in GB2312, the basic simplified set
};

struct WordEntry {
    QString hz;   // two or more characters
    QString code; // standard code by the word rule
    qint64 count = 0;
    QString jm1;
    QString jm2;
    bool basic = false; // every character in GB2312
};

// Who may own a short code. Only basic (GB2312) items own one.
struct ShortCodePolicy {
    int commonChars = 3500;  // two-key codes go to these characters only
    int commonWords = 30000; // two-key codes go to these words only
    // Word owners have exactly this many characters: the short-code drills
    // judge a box when it holds two, so a longer owner could never be
    // answered right there.
    int shortWordLength = 2;
};

// The owners of one short code (a one- or two-digit code): at most one
// character and one word. The character is the input method's first
// candidate of the code, the word its second. A code gets a word owner only
// when it has a character owner, so the word is always second.
struct ShortCodeOwners {
    qsizetype charIndex = -1; // into CodeSet::chars(), or -1
    qsizetype wordIndex = -1; // into CodeSet::words(), or -1
};

// Every coded character and word with its codes and the order in which the
// input method offers them: the single source of all shipped code data.
class CodeSet {
public:
    // Characters: those with a four-corner code that are one two-byte GBK
    // character. Their frequency is the summed count of the dictionary words
    // that contain them. Words: the dictionary's words of two or more
    // characters, all of them coded.
    static CodeSet build(const QMap<char32_t, QString>& fourCorner, const QList<DictWord>& dict,
                         const ShortCodePolicy& policy = {});

    // Characters by falling frequency (ties by code point).
    const QList<CharEntry>& chars() const { return m_chars; }
    // Words by falling count (ties by text).
    const QList<WordEntry>& words() const { return m_words; }
    // The standard code of a character, or empty when it has none.
    QString charCode(QStringView hz) const;
    // Rank of a character in chars(), or -1.
    qsizetype charRank(QStringView hz) const;

    // Short codes (one or two digits) and their owners. An owner's short
    // code is its jm1 or jm2, or its standard code itself when that is one
    // or two digits long (一 owns "1", its standard code).
    const QMap<QString, ShortCodeOwners>& shortCodes() const { return m_shortCodes; }
    // Every code with its candidates (characters and words) in the input
    // method's order: the owners of a short code first (character, then
    // word), then the items whose standard code it is, most frequent first.
    const QMap<QString, QStringList>& candidates() const { return m_candidates; }
    // Position of `text` among the candidates of `code`, or -1.
    qsizetype candidateIndex(const QString& code, const QString& text) const;

private:
    void assignShortCodes(const ShortCodePolicy& policy);
    void orderCandidates();

    QList<CharEntry> m_chars;
    QList<WordEntry> m_words;
    QHash<QString, qsizetype> m_charRank;
    QMap<QString, ShortCodeOwners> m_shortCodes;
    QMap<QString, QStringList> m_candidates;
};

} // namespace tessel::codes
