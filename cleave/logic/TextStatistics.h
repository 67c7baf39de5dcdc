#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

#include <algorithm>
#include <array>
#include <vector>

class CodeLookup;

// A distinct character or word of a text with its number of occurrences and
// its codes.
struct CodeRecord {
    QString text;
    int count = 0;
    QString code;      // standard code, empty when none
    QString shortCode; // empty when none
};

// The distinct words of a text by length class: 1, 2, 3, 4, and 5 or more
// characters. Within a class, the most frequent first (see BuildWordTable).
struct WordTable {
    static constexpr int kClasses = 5;
    std::array<std::vector<CodeRecord>, kClasses> classes;

    // WordTableCounts: the number of entries of class 1-5.
    int count(int lengthClass) const { return int(classes.at(size_t(lengthClass - 1)).size()); }
    // The class of a word of this many characters.
    static int classOf(qsizetype characters) { return int(std::min<qsizetype>(characters, 5)); }
};

// The statistics of the text in the test display.
namespace TextStatistics {

// Calls f(start, end, tag) for every maximal run of equal tags among the
// first n tags.
template <typename F>
void forEachRun(const QString& tags, qsizetype n, F f) {
    n = std::min(n, tags.size());
    qsizetype i = 0;
    while (i < n) {
        const QChar t = tags.at(i);
        qsizetype end = i + 1;
        while (end < n && tags.at(end) == t)
            ++end;
        f(i, end, t);
        i = end;
    }
}

// Counts occurrences into a table of distinct items by length class; an
// item's codes are looked up when it is first seen (none without a lookup).
class WordTableBuilder {
public:
    explicit WordTableBuilder(CodeLookup* lookup)
        : m_lookup(lookup) {}
    void add(const QString& item);
    WordTable& table() { return m_table; }

private:
    CodeLookup* m_lookup;
    WordTable m_table;
    std::array<QHash<QString, size_t>, WordTable::kClasses> m_positions;
};

// BuildWordTable: every maximal run of equal word tags ("0" or "1") of the
// text is one word (runs of symbols "2" and of letters/digits "4" are not);
// each distinct word is counted once per occurrence and gets its codes
// (GetWordCode; no codes without a lookup). Each class is then sorted by
// count, largest first, by selection: position j takes the largest of
// positions j to n, the last of several equal ones, by exchange.
WordTable BuildWordTable(const QString& text, const QString& tags, CodeLookup* lookup);

// BuildCharTable: the distinct characters of a text other than ASCII letters
// and digits, in order of first occurrence, each with its count and the codes
// of its row in jtzi (none without a row or without a lookup).
std::vector<CodeRecord> BuildCharTable(const QString& text, CodeLookup* lookup);

// Whether a character is an ASCII letter or digit.
inline bool isAsciiAlnum(QChar c) {
    return c.unicode() < 128 && c.isLetterOrNumber();
}

// The word list file (*.fcr): one line per word of the table, class by class
// in table order, as a quoted string ("word" CR LF), in GBK.
QByteArray wordListFile(const WordTable& table);

} // namespace TextStatistics
