#pragma once

#include "logic/TextStatistics.h"

#include <QString>

#include <array>
#include <vector>

class CodeLookup;

// How many keys a text costs in four ways: character by character or word by
// word, each with standard codes only or with short codes where they exist.
// Entries 0 to 23 of one array; counts are 32-bit, so no real text comes
// near their limit.
using KeyCountArray = std::array<int, 24>;

namespace KeyCounts {

enum Scenario { CharStandard, CharShort, WordStandard, WordShort };
inline constexpr int kScenarios = 4;

// The entries of a scenario top to bottom; the first is its total.
const std::vector<int>& rows(int scenario);
// "单字标准码", "单字简码", "词组标准码", "词组简码".
QString scenarioName(int scenario);
// The row text of an entry: "总键数：", "字键数：" ...
QString rowLabel(int index);
// The scenario an entry belongs to.
int scenarioOf(int index);
// The kind of keys an entry counts, for the chart: 0 code keys (standard and
// short codes), 1 punctuation, 2 letters and digits, 3 function keys; -1 for
// a total.
int partKind(int index);

// keys(x): characters of a code without its leading and trailing blanks.
int keys(const QString& code);

// 单字标准码 and 单字简码 over a character table with `alnum` letters and
// digits. For a typed text, a blank costs nothing.
void characterScenarios(const std::vector<CodeRecord>& chars, int alnum, bool typedText,
                        KeyCountArray& counts);

// 词组标准码 and 词组简码 of the whole text over its word table: every entry is
// a Chinese word (two function keys an occurrence, codes or not); the
// punctuation keys are the text's symbols.
void wholeTextWordScenarios(const WordTable& words, int symbols, int alnum, KeyCountArray& counts);

// 词组标准码 and 词组简码 of a typed text over its item table. Blanks are
// removed from the items' texts first (the table is changed); an item
// without a standard code is typed as symbols, one key a character.
void typedWordScenarios(WordTable& items, int alnum, KeyCountArray& counts);

// The tables of a typed text.
struct TypedTables {
    // One tag per character of the typed text.
    QString TypedTags;
    // Items by length class (words and runs of symbols), unsorted.
    WordTable TypedWordTable;
    std::vector<CodeRecord> TypedCharTable;
    int TypedAlnumCount = 0;
};

// BuildTypedWordTable and BuildTypedCharTable over the typed text and its
// tags: every maximal run of equal tags other than "4" is an item with the
// codes of the lookup rule; runs of "4" count as letters and digits.
TypedTables BuildTypedTables(const QString& passed, const QString& tags, CodeLookup* lookup);

// The whole-text key counts (KeyCountsDialog).
KeyCountArray wholeText(const std::vector<CodeRecord>& chars, const WordTable& words, int symbols,
                        int alnum);
// The typed-text key counts (DlgUserKeys) over its tables.
KeyCountArray typedText(TypedTables& tables);

} // namespace KeyCounts
