/*
 * Counts the keys a text costs, in one 24-entry array shared by four scenarios. characterScenarios
 * fills the two character scenarios from a character table, and one of the two word functions
 * fills the two word scenarios. Each fill first zeroes only its own scenarios' entries. It then
 * adds code keys times occurrences, plus two function keys per coded occurrence, sets the
 * letter/digit and punctuation entries, and lets sumTotals write each scenario's total. wholeText
 * and typedText run a character fill and then a word fill over one zeroed array. rows, rowLabel,
 * scenarioOf and partKind map entry indexes for display.
 */
#include "logic/KeyCounts.h"

namespace KeyCounts {

namespace {

// Entry indexes by scenario.
enum : int {
    CsTotal = 0,
    CsCode = 1,
    CsPunct = 2,
    CsFunc = 3,
    ShTotal = 4,
    ShStandard = 5,
    ShShort = 6,
    ShPunct = 7,
    ShFunc = 8,
    WsTotal = 9,
    WsChar = 10,
    WsWord = 11,
    WsPunct = 12,
    WsFunc = 13,
    WjTotal = 14,
    WjStandard = 15,
    WjChar = 16,
    WjWord = 17,
    WjPunct = 18,
    WjFunc = 19,
    CsAlnum = 20,
    ShAlnum = 21,
    WsAlnum = 22,
    WjAlnum = 23,
};

// Each scenario's entries in display order, total first. sumTotals relies on the total being
// first, and scenarioOf and the clearing loops rely on every index 0 to 23 appearing in exactly
// one list.
const std::vector<int> kRows[kScenarios] = {
    {CsTotal, CsCode, CsPunct, CsAlnum, CsFunc},
    {ShTotal, ShStandard, ShShort, ShPunct, ShAlnum, ShFunc},
    {WsTotal, WsChar, WsWord, WsPunct, WsAlnum, WsFunc},
    {WjTotal, WjStandard, WjChar, WjWord, WjPunct, WjAlnum, WjFunc},
};

// Only a single blank matches; an empty text or a longer run of blanks does not.
bool isBlank(const QString& text) {
    return text == QStringLiteral(" ");
}

// Each scenario's total is the sum of its other entries.
void sumTotals(KeyCountArray& counts) {
    for (const auto& rows : kRows) {
        int total = 0;
        // Example: CsCode 30, CsPunct 4, CsAlnum 2 and CsFunc 20 give CsTotal 56.
        for (size_t i = 1; i < rows.size(); ++i)
            total += counts[size_t(rows[i])];
        counts[size_t(rows[0])] = total;
    }
}

// Zeroes only the two word scenarios, so character results already in the array survive a later
// word fill.
void clearWordScenarios(KeyCountArray& counts) {
    for (int s : {WordStandard, WordShort}) {
        for (int i : kRows[s])
            counts[size_t(i)] = 0;
    }
}

} // namespace

const std::vector<int>& rows(int scenario) {
    return kRows[scenario];
}

QString scenarioName(int scenario) {
    static const char* const names[kScenarios] = {"单字标准码", "单字简码", "词组标准码",
                                                  "词组简码"};
    return QString::fromUtf8(names[scenario]);
}

QString rowLabel(int index) {
    switch (index) {
    case CsTotal:
    case ShTotal:
    case WsTotal:
    case WjTotal:
        return QStringLiteral("总键数：");
    case CsCode:
    case WsChar:
        return QStringLiteral("字键数：");
    case WsWord:
        return QStringLiteral("词键数：");
    case ShStandard:
    case WjStandard:
        return QStringLiteral("标准码键数：");
    case ShShort:
        return QStringLiteral("简码键数：");
    case WjChar:
        return QStringLiteral("字简码键数：");
    case WjWord:
        return QStringLiteral("词简码键数：");
    case CsPunct:
    case ShPunct:
    case WsPunct:
    case WjPunct:
        return QStringLiteral("标点键数：");
    case CsAlnum:
    case ShAlnum:
    case WsAlnum:
    case WjAlnum:
        return QStringLiteral("字母数字数：");
    default:
        return QStringLiteral("功能键数：");
    }
}

// Linear search over the row lists; an index found in none (outside 0 to 23) gives -1.
int scenarioOf(int index) {
    for (int s = 0; s < kScenarios; ++s) {
        for (int i : kRows[s]) {
            if (i == index)
                return s;
        }
    }
    return -1;
}

int partKind(int index) {
    switch (index) {
    case CsTotal:
    case ShTotal:
    case WsTotal:
    case WjTotal:
        return -1;
    case CsPunct:
    case ShPunct:
    case WsPunct:
    case WjPunct:
        return 1;
    case CsAlnum:
    case ShAlnum:
    case WsAlnum:
    case WjAlnum:
        return 2;
    case CsFunc:
    case ShFunc:
    case WsFunc:
    case WjFunc:
        return 3;
    default:
        return 0;
    }
}

int keys(const QString& code) {
    // Example: " abc " costs 3 keys, and an empty code costs 0.
    return int(code.trimmed().size());
}

void characterScenarios(const std::vector<CodeRecord>& chars, int alnum, bool typedText,
                        KeyCountArray& counts) {
    for (int s : {CharStandard, CharShort}) {
        for (int i : kRows[s])
            counts[size_t(i)] = 0;
    }
    // An entry with no code is a symbol costing one key per occurrence in both scenarios, except a
    // typed blank. A coded entry costs its code's keys times its count. Example: count 3, code
    // "abcd", short code "ab" gives CsCode +12, CsFunc +6, ShShort +6 and ShFunc +6.
    for (const CodeRecord& e : chars) {
        const int c = e.count;
        if (e.code.isEmpty()) {
            if (typedText && isBlank(e.text))
                continue;
            counts[CsPunct] += c;
            counts[ShPunct] += c;
            continue;
        }
        counts[CsCode] += c * keys(e.code);
        counts[CsFunc] += 2 * c;
        if (e.shortCode.isEmpty())
            counts[ShStandard] += c * keys(e.code);
        else
            counts[ShShort] += c * keys(e.shortCode);
        counts[ShFunc] += 2 * c;
    }
    // Assigned, not added: the letters and digits come as one ready count.
    counts[CsAlnum] = alnum;
    counts[ShAlnum] = alnum;
    sumTotals(counts);
}

void wholeTextWordScenarios(const WordTable& words, int symbols, int alnum, KeyCountArray& counts) {
    clearWordScenarios(counts);
    // Class 1 goes to the character rows and every longer class goes to the word rows. Each entry
    // costs two function keys per occurrence even when its codes are empty.
    for (int k = 1; k <= WordTable::kClasses; ++k) {
        for (const CodeRecord& e : words.classes[size_t(k - 1)]) {
            const int c = e.count;
            counts[k == 1 ? WsChar : WsWord] += c * keys(e.code);
            counts[WsFunc] += 2 * c;
            if (!e.shortCode.isEmpty())
                counts[k == 1 ? WjChar : WjWord] += c * keys(e.shortCode);
            else
                counts[WjStandard] += c * keys(e.code);
            counts[WjFunc] += 2 * c;
        }
    }
    counts[WsPunct] = counts[WjPunct] = symbols;
    counts[WsAlnum] = counts[WjAlnum] = alnum;
    sumTotals(counts);
}

void typedWordScenarios(WordTable& items, int alnum, KeyCountArray& counts) {
    clearWordScenarios(counts);
    for (int k = 1; k <= WordTable::kClasses; ++k) {
        for (CodeRecord& e : items.classes[size_t(k - 1)]) {
            // The blanks are removed in the caller's table itself, and an item left empty costs
            // nothing.
            e.text.remove(QLatin1Char(' '));
            if (e.text.isEmpty())
                continue;
            const int c = e.count;
            const int n = int(e.text.size());
            const int s = keys(e.code);
            // An item without a standard code is typed as symbols. Example: "，。" with count 2 adds
            // 4 punctuation keys and no function keys.
            if (s == 0) {
                counts[WsPunct] += c * n;
            } else {
                counts[k == 1 ? WsChar : WsWord] += c * s;
                counts[WsFunc] += 2 * c;
            }
            if (!e.shortCode.isEmpty()) {
                counts[k == 1 ? WjChar : WjWord] += c * keys(e.shortCode);
                counts[WjFunc] += 2 * c;
            } else if (s == 0) {
                counts[WjPunct] += c * n;
            } else {
                counts[WjStandard] += c * s;
                counts[WjFunc] += 2 * c;
            }
        }
    }
    counts[WsAlnum] = counts[WjAlnum] = alnum;
    sumTotals(counts);
}

TypedTables BuildTypedTables(const QString& passed, const QString& tags, CodeLookup* lookup) {
    TypedTables tables;
    tables.TypedTags = tags;
    TextStatistics::WordTableBuilder builder(lookup);
    // Runs tagged "4" only add their length to the letter/digit count. Every other run becomes one
    // item of the word table.
    TextStatistics::forEachRun(tags, passed.size(), [&](qsizetype start, qsizetype end, QChar t) {
        if (t == QLatin1Char('4'))
            tables.TypedAlnumCount += int(end - start);
        else
            builder.add(passed.mid(start, end - start));
    });
    tables.TypedWordTable = std::move(builder.table());
    // The character table is built over the whole typed text, including letters and digits.
    tables.TypedCharTable = TextStatistics::BuildCharTable(passed, lookup);
    return tables;
}

KeyCountArray wholeText(const std::vector<CodeRecord>& chars, const WordTable& words, int symbols,
                        int alnum) {
    // Zero-initialised, so any entry that no fill writes reads 0.
    KeyCountArray counts{};
    characterScenarios(chars, alnum, false, counts);
    wholeTextWordScenarios(words, symbols, alnum, counts);
    return counts;
}

KeyCountArray typedText(TypedTables& tables) {
    KeyCountArray counts{};
    // Passing true makes typed blanks free. The word fill then strips blanks from the tables
    // passed in.
    characterScenarios(tables.TypedCharTable, tables.TypedAlnumCount, true, counts);
    typedWordScenarios(tables.TypedWordTable, tables.TypedAlnumCount, counts);
    return counts;
}

} // namespace KeyCounts
