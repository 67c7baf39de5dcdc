#include "TextStatistics.h"

#include "CodeLookup.h"

#include "platform/GbkText.h"

#include <QHash>

namespace TextStatistics {

namespace {

bool isWordTag(QChar t) {
    return t == QLatin1Char('0') || t == QLatin1Char('1');
}

// Largest count first; of several equal counts the last one moves up.
void sortByCount(std::vector<CodeRecord>& entries) {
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

WordTable BuildWordTable(const QString& text, const QString& tags, CodeLookup* lookup) {
    WordTable table;
    std::array<QHash<QString, size_t>, WordTable::kClasses> positions;
    const qsizetype n = std::min(text.size(), tags.size());
    qsizetype i = 0;
    while (i < n) {
        const QChar t = tags.at(i);
        qsizetype end = i + 1;
        while (end < n && tags.at(end) == t)
            ++end;
        if (isWordTag(t)) {
            const QString word = text.mid(i, end - i);
            const size_t c = size_t(WordTable::classOf(word.size()) - 1);
            auto& entries = table.classes[c];
            if (const auto found = positions[c].constFind(word); found != positions[c].constEnd()) {
                ++entries[*found].count;
            } else {
                CodeRecord record{word, 1, {}, {}};
                if (lookup) {
                    const auto codes = lookup->GetWordCode(word);
                    record.code = codes.code;
                    record.shortCode = codes.shortCode;
                }
                positions[c].insert(word, entries.size());
                entries.push_back(std::move(record));
            }
        }
        i = end;
    }
    for (auto& entries : table.classes)
        sortByCount(entries);
    return table;
}

std::vector<CodeRecord> BuildCharTable(const QString& text, CodeLookup* lookup) {
    std::vector<CodeRecord> table;
    QHash<QChar, size_t> positions;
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
