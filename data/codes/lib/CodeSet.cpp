#include "CodeSet.h"

#include "CodeRules.h"

#include "platform/GbkText.h"

#include <algorithm>

namespace tessel::codes {

CodeSet CodeSet::build(const QMap<char32_t, QString>& fourCorner, const QList<DictWord>& dict,
                       const ShortCodePolicy& policy) {
    CodeSet set;
    QHash<char32_t, qint64> frequency;
    for (const DictWord& w : dict) {
        for (char32_t c : w.word.toUcs4()) {
            frequency[c] += w.count;
        }
    }
    for (auto it = fourCorner.cbegin(); it != fourCorner.cend(); ++it) {
        const QString code = standardCharCode(it.value());
        const char32_t cp = it.key();
        const QString hz = QString::fromUcs4(&cp, 1);
        if (code.isEmpty() || !GbkText::isDoubleByteLead(hz)) {
            continue;
        }
        set.m_chars.append(
            {hz, it.value(), code, frequency.value(cp), {}, {}, GbkText::isGb2312(hz)});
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
        bool basic = true;
        for (QChar c : it.key()) {
            const CharEntry& e = set.m_chars[set.charRank(QStringView(&c, 1))];
            codes.append(e.code);
            basic = basic && e.basic;
        }
        set.m_words.append({it.key(), wordCode(codes), it.value(), {}, {}, basic});
    }
    std::sort(set.m_words.begin(), set.m_words.end(), [](const WordEntry& a, const WordEntry& b) {
        return a.count != b.count ? a.count > b.count : a.hz < b.hz;
    });
    set.assignShortCodes(policy);
    set.orderCandidates();
    return set;
}

void CodeSet::assignShortCodes(const ShortCodePolicy& policy) {
    // Each short code goes to the most frequent eligible item whose standard
    // code starts with it. An item whose standard code is the short code
    // itself owns it without a separate short code; any other owner gets it
    // as jm1 or jm2. One-key codes are given first, and an item owns at most
    // one short code.
    auto give = [this](auto& items, qsizetype index, qsizetype keyLength, bool isChar) {
        auto& e = items[index];
        const QString key = e.code.left(keyLength);
        ShortCodeOwners& owners = m_shortCodes[key];
        qsizetype& owner = isChar ? owners.charIndex : owners.wordIndex;
        if (owner >= 0) {
            return;
        }
        owner = index;
        if (e.code.size() > keyLength) {
            (keyLength == 1 ? e.jm1 : e.jm2) = key;
        }
    };
    auto hasCharOwner = [this](const QString& key) {
        return m_shortCodes.value(key).charIndex >= 0;
    };
    for (qsizetype keyLength : {1, 2}) {
        for (qsizetype i = 0; i < m_chars.size(); ++i) {
            const CharEntry& c = m_chars[i];
            const bool free =
                keyLength == 1 || (i < policy.commonChars && c.jm1.isEmpty() && c.code.size() >= 2);
            if (c.basic && free) {
                give(m_chars, i, keyLength, true);
            }
        }
        for (qsizetype i = 0; i < m_words.size(); ++i) {
            const WordEntry& w = m_words[i];
            const bool free =
                keyLength == 1 || (i < policy.commonWords && w.jm1.isEmpty() && w.code.size() >= 2);
            if (w.basic && free && w.hz.size() == policy.shortWordLength &&
                hasCharOwner(w.code.left(keyLength))) {
                give(m_words, i, keyLength, false);
            }
        }
    }
}

void CodeSet::orderCandidates() {
    // The items of each standard code: basic ones first (the learner types
    // simplified text), each group most frequent first. A character's
    // frequency is its summed count over the dictionary's words, so it
    // compares directly with a word's count; on a tie characters come first,
    // then the order of the lists.
    struct Candidate {
        bool basic;
        qint64 frequency;
        qsizetype order;
        QString text;
    };
    QHash<QString, QList<Candidate>> byCode;
    qsizetype order = 0;
    for (const CharEntry& c : std::as_const(m_chars)) {
        byCode[c.code].append({c.basic, c.frequency, order++, c.hz});
    }
    for (const WordEntry& w : std::as_const(m_words)) {
        byCode[w.code].append({w.basic, w.count, order++, w.hz});
    }
    for (auto it = byCode.begin(); it != byCode.end(); ++it) {
        std::sort(it->begin(), it->end(), [](const Candidate& a, const Candidate& b) {
            if (a.basic != b.basic) {
                return a.basic;
            }
            return a.frequency != b.frequency ? a.frequency > b.frequency : a.order < b.order;
        });
        QStringList& texts = m_candidates[it.key()];
        for (const Candidate& c : std::as_const(*it)) {
            texts.append(c.text);
        }
    }
    // The owners of a short code go first: the character, then the word.
    for (auto it = m_shortCodes.cbegin(); it != m_shortCodes.cend(); ++it) {
        QStringList owners;
        if (it->charIndex >= 0) {
            owners.append(m_chars[it->charIndex].hz);
        }
        if (it->wordIndex >= 0) {
            owners.append(m_words[it->wordIndex].hz);
        }
        QStringList& texts = m_candidates[it.key()];
        for (const QString& o : std::as_const(owners)) {
            texts.removeOne(o);
        }
        texts = owners + texts;
    }
}

qsizetype CodeSet::candidateIndex(const QString& code, const QString& text) const {
    const auto it = m_candidates.constFind(code);
    return it == m_candidates.cend() ? -1 : it->indexOf(text);
}

QString CodeSet::charCode(QStringView hz) const {
    const qsizetype rank = charRank(hz);
    return rank < 0 ? QString() : m_chars[rank].code;
}

qsizetype CodeSet::charRank(QStringView hz) const {
    return m_charRank.value(hz.toString(), -1);
}

} // namespace tessel::codes
