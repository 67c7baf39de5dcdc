#include "CodeSet.h"

#include "CodeRules.h"
#include "Gbk.h"

#include <algorithm>

namespace tessel::codes {

namespace {

// Gives `key` to the first `perKey` items (in list order) whose code has
// `key` as a proper prefix and that `eligible` accepts.
template <typename Entry, typename Eligible, typename Assign>
void giveShortCodes(QList<Entry>& items, int keyLength, int perKey, Eligible eligible,
                    Assign assign) {
    QHash<QString, int> given;
    for (qsizetype i = 0; i < items.size(); ++i) {
        Entry& e = items[i];
        if (e.code.size() <= keyLength || !eligible(i, e)) {
            continue;
        }
        const QString key = e.code.left(keyLength);
        int& n = given[key];
        if (n < perKey) {
            ++n;
            assign(e, key);
        }
    }
}

} // namespace

CodeSet CodeSet::build(const QMap<char32_t, QString>& fourCorner, const QList<DictWord>& dict,
                       Gbk& gbk, const ShortCodePolicy& policy) {
    CodeSet set;
    QHash<char32_t, qint64> frequency;
    for (const DictWord& w : dict) {
        for (char32_t c : w.word.toUcs4()) {
            frequency[c] += w.count;
        }
    }
    for (auto it = fourCorner.cbegin(); it != fourCorner.cend(); ++it) {
        const QString code = standardCharCode(it.value());
        if (code.isEmpty() || !gbk.isDoubleByte(it.key())) {
            continue;
        }
        const char32_t cp = it.key();
        set.m_chars.append(
            {QString::fromUcs4(&cp, 1), it.value(), code, frequency.value(cp), {}, {}});
    }
    std::stable_sort(
        set.m_chars.begin(), set.m_chars.end(),
        [](const CharEntry& a, const CharEntry& b) { return a.frequency > b.frequency; });
    for (qsizetype i = 0; i < set.m_chars.size(); ++i) {
        set.m_charRank.insert(set.m_chars[i].hz, i);
    }

    QHash<QString, qint64> counts;
    for (const DictWord& w : dict) {
        if (w.word.size() < 2) {
            continue;
        }
        QStringList codes;
        for (QChar c : w.word) {
            const QString code = set.charCode(QStringView(&c, 1));
            if (code.isEmpty()) {
                break;
            }
            codes.append(code);
        }
        if (codes.size() != w.word.size()) {
            continue;
        }
        qint64& count = counts[w.word];
        count = std::max(count, w.count);
    }
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        QStringList codes;
        for (QChar c : it.key()) {
            codes.append(set.charCode(QStringView(&c, 1)));
        }
        set.m_words.append({it.key(), wordCode(codes), it.value(), {}, {}});
    }
    std::sort(set.m_words.begin(), set.m_words.end(), [](const WordEntry& a, const WordEntry& b) {
        return a.count != b.count ? a.count > b.count : a.hz < b.hz;
    });
    set.assignShortCodes(policy);
    return set;
}

void CodeSet::assignShortCodes(const ShortCodePolicy& policy) {
    giveShortCodes(
        m_chars, 1, policy.oneKeyCharsPerDigit, [](qsizetype, const CharEntry&) { return true; },
        [](CharEntry& e, const QString& key) { e.jm1 = key; });
    giveShortCodes(
        m_chars, 2, policy.twoKeyCharsPerPrefix,
        [&](qsizetype rank, const CharEntry& e) {
            return rank < policy.commonChars && e.jm1.isEmpty();
        },
        [](CharEntry& e, const QString& key) { e.jm2 = key; });
    giveShortCodes(
        m_words, 1, policy.oneKeyWordsPerDigit,
        [&](qsizetype, const WordEntry& e) { return e.hz.size() <= policy.maxShortWordLength; },
        [](WordEntry& e, const QString& key) { e.jm1 = key; });
    giveShortCodes(
        m_words, 2, policy.twoKeyWordsPerPrefix,
        [&](qsizetype rank, const WordEntry& e) {
            return rank < policy.commonWords && e.jm1.isEmpty() &&
                   e.hz.size() <= policy.maxShortWordLength;
        },
        [](WordEntry& e, const QString& key) { e.jm2 = key; });
}

QString CodeSet::charCode(QStringView hz) const {
    const qsizetype rank = charRank(hz);
    return rank < 0 ? QString() : m_chars[rank].code;
}

qsizetype CodeSet::charRank(QStringView hz) const {
    return m_charRank.value(hz.toString(), -1);
}

} // namespace tessel::codes
