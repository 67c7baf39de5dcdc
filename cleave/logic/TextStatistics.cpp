/*
 * Builds the per-text tables of distinct words and characters, each with its count and codes, and
 * the word list file. Words are the runs of word tags that forEachRun finds. WordTableBuilder
 * keeps one hash per length class that maps each item to its index, so a repeated item only raises
 * its count and its codes are looked up once. Each class is then ordered by sortByCount. The
 * character table skips ASCII letters and digits and keeps the order of first occurrence.
 */
#include "logic/TextStatistics.h"

#include "logic/CodeLookup.h"

#include "platform/GbkText.h"

#include <QHash>

namespace TextStatistics {

namespace {

bool isWordTag(QChar t) {
    return t == QLatin1Char('0') || t == QLatin1Char('1');
}

// Largest count first; of several equal counts the last one moves up.
void sortByCount(std::vector<CodeRecord>& entries) {
    // A selection sort that uses >=, so ties pick the later entry and the order among equal counts
    // is not kept. Counts [3, 5a, 5b] become [5b, 5a, 3].
    const size_t n = entries.size();
    for (size_t j = 0; j + 1 < n; ++j) {
        size_t best = j;
        for (size_t k = j + 1; k < n; ++k) {
            if (entries[k].count >= entries[best].count)
                best = k;
        }
        if (best != j)
            std::swap(entries[j], entries[best]);
    }
}

} // namespace

void WordTableBuilder::add(const QString& item) {
    // Items of five or more characters all fall into the last class.
    const size_t c = size_t(WordTable::classOf(item.size()) - 1);
    auto& entries = m_table.classes[c];
    if (const auto found = m_positions[c].constFind(item); found != m_positions[c].constEnd()) {
        ++entries[*found].count;
        return;
    }
    CodeRecord record{item, 1, {}, {}};
    if (m_lookup) {
        const auto codes = m_lookup->GetWordCode(item);
        record.code = codes.code;
        record.shortCode = codes.shortCode;
    }
    // The index is recorded just before push_back, so it equals the new element's position. The
    // entries are only appended until sorting, which happens after the builder is done, so the
    // indices stay valid.
    m_positions[c].insert(item, entries.size());
    entries.push_back(std::move(record));
}

WordTable BuildWordTable(const QString& text, const QString& tags, CodeLookup* lookup) {
    WordTableBuilder builder(lookup);
    // The run walk is limited to text.size(), so tags beyond the text are ignored.
    forEachRun(tags, text.size(), [&](qsizetype start, qsizetype end, QChar t) {
        if (isWordTag(t))
            builder.add(text.mid(start, end - start));
    });
    // The table is moved out of the builder, whose hashes no longer describe it; the builder is
    // not used afterwards.
    WordTable table = std::move(builder.table());
    for (auto& entries : table.classes)
        sortByCount(entries);
    return table;
}

std::vector<CodeRecord> BuildCharTable(const QString& text, CodeLookup* lookup) {
    std::vector<CodeRecord> table;
    QHash<QChar, size_t> positions;
    // The text is walked by QChar, so a character outside the BMP gives two surrogate entries.
    for (const QChar c : text) {
        if (isAsciiAlnum(c))
            continue;
        if (const auto found = positions.constFind(c); found != positions.constEnd()) {
            ++table[*found].count;
            continue;
        }
        CodeRecord record{QString(c), 1, {}, {}};
        if (lookup) {
            const auto codes = lookup->characterCode(record.text);
            record.code = codes.code;
            record.shortCode = codes.shortCode;
        }
        positions.insert(c, table.size());
        table.push_back(std::move(record));
    }
    return table;
}

QByteArray wordListFile(const WordTable& table) {
    QByteArray bytes;
    for (const auto& entries : table.classes) {
        for (const CodeRecord& r : entries)
            bytes += '"' + GbkText::encodeLossy(r.text) + "\"\r\n";
    }
    return bytes;
}

} // namespace TextStatistics
