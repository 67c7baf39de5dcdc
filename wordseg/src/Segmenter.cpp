#include "Segmenter.h"

#include "Gbk.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <span>

namespace wordseg {
namespace {

constexpr int kMaxPieceBytes = 2 * 25;
/// In a full chunk, tags are written up to the first word ending after this byte offset.
constexpr int kFullChunkCut = 360;

bool isAsciiAlnum(unsigned char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

/// Lowers *end by 2 at least once and again while the piece begin..*end sorts after p; never
/// below begin.
template <typename Piece>
void lowerWhileAfter(int begin, int* end, std::string_view p, Piece piece) {
    do {
        *end -= 2;
    } while (*end > begin && lexCompare(piece(begin, *end), p) > 0);
    *end = std::max(*end, begin);
}

/// True when the bytes at s begin with p. Words are a few bytes long: a plain loop beats a call
/// to memcmp.
bool startsWith(const char* s, std::string_view p) {
    for (std::size_t i = 0; i < p.size(); ++i) {
        if (s[i] != p[i]) {
            return false;
        }
    }
    return true;
}

} // namespace

std::size_t Segmenter::segmentText(std::string_view text, char* tags) {
    m_out = tags;
    m_outPos = 0;
    m_digit = 0;
    m_runBytes = 0;
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t size = text.size();
    std::size_t i = 0;
    while (i < size && bytes[i] != 0) {
        const unsigned char c = bytes[i];
        const bool hasTrail = i + 1 < size && bytes[i + 1] != 0;
        if (c >= 0x80 && !isSymbolLead(c)) {
            if (!hasTrail) {
                // A lead byte at the very end: an incomplete character, tagged as a word of
                // its own after the run before it.
                flushRun();
                writeTag(static_cast<char>('0' + m_digit));
                m_digit ^= 1;
                ++i;
                break;
            }
            m_run[static_cast<std::size_t>(m_runBytes++)] = static_cast<char>(c);
            m_run[static_cast<std::size_t>(m_runBytes++)] = static_cast<char>(bytes[i + 1]);
            i += 2;
            if (m_runBytes == 2 * kMaxChunkChars) {
                const int carry = segmentChunk(kMaxChunkChars);
                std::memmove(m_run.data(), m_run.data() + (2 * kMaxChunkChars - carry),
                             static_cast<std::size_t>(carry));
                m_runBytes = carry;
            }
        } else if (c >= 0x80) {
            flushRun();
            writeTag('2');
            i += hasTrail ? 2 : 1;
        } else {
            flushRun();
            writeTag(isAsciiAlnum(c) ? '4' : '2');
            ++i;
        }
    }
    flushRun();
    m_out[m_outPos] = '\0';
    const std::size_t written = m_outPos;
    m_outPos = 0;
    return written;
}

void Segmenter::flushRun() {
    if (m_runBytes > 0) {
        segmentChunk(m_runBytes / 2);
        m_runBytes = 0;
    }
}

int Segmenter::segmentChunk(int n) {
    m_n = n;
    m_len = 2 * n;
    clearLattice();
    addLexiconCandidates();
    applyAmbiguities();
    pruneShadowedWords();
    if (m_lex.customWordsOn()) {
        addCustomCandidates();
    }
    findBestPath();
    fillBoundaries();
    mergeAdjacentWords();
    const bool full = n == kMaxChunkChars;
    const int stop = emitTags(full);
    return full ? 2 * kMaxChunkChars - stop : 0;
}

void Segmenter::clearLattice() {
    // Only positions 0 to n are ever read for a chunk of n characters.
    const auto used = static_cast<std::size_t>(m_n) + 1;
    std::fill(m_count.begin(), m_count.begin() + used, 0);
    std::fill(m_reached.begin(), m_reached.begin() + used, false);
}

void Segmenter::addCandidate(int position, int end, std::int32_t weight) {
    // Beyond 100 candidates at a position, further ones are dropped.
    if (position < 0 || position >= m_n || end <= position || end > m_n) {
        return;
    }
    int& count = m_count[static_cast<std::size_t>(position)];
    if (count >= kMaxCandidates) {
        return;
    }
    m_candidates[static_cast<std::size_t>(position)][static_cast<std::size_t>(count++)] = {end,
                                                                                           weight};
}

// The three scans below walk byte ranges Scan(a, e) of the chunk as loops; every step either
// moves a forward or moves e back, so each ends.

void Segmenter::addLexiconCandidates() {
    const int len = m_len;
    auto pieceOf = [this](int b, int e) { return piece(b, e); };
    int a = 0;
    int e = len;
    // Every key of one position begins with the same character, so its group is found once.
    // Each key is a prefix of the one before it and so sorts no later: its place in the group
    // is at or before the previous key's, which bounds the next binary search.
    Group group = m_lex.groupOfChar(runByte(0), runByte(1));
    std::int32_t limit = group.end;
    for (;;) {
        if (e - a > kMaxPieceBytes) {
            e = a + kMaxPieceBytes;
            continue;
        }
        if (e - a <= 2) {
            addCandidate(a / 2, a / 2 + 1, m_lex.charWeight(runByte(a), runByte(a + 1)));
            if (!moveOn(&a, &e)) {
                return;
            }
            group = m_lex.groupOfChar(runByte(a), runByte(a + 1));
            limit = group.end;
            continue;
        }
        if (group.empty()) {
            // No word begins with this character.
            e = a + 2;
            continue;
        }
        const std::string_view key = piece(a, e);
        const std::uint64_t keyPrefix =
            prefixAfterFirstCharPadded(m_run.data() + a, static_cast<std::size_t>(e - a));
        const std::int32_t lo = m_lex.lowerBound(group, key, keyPrefix, limit);
        limit = lo;
        if (m_lex.wordEquals(group, lo, key, keyPrefix)) {
            addCandidate(a / 2, e / 2, m_lex.weight(lo));
            e -= 2;
            continue;
        }
        if (lo == group.begin) {
            // The key sorts before every word of the group.
            e = a + 2;
            continue;
        }
        // The nearest word: the greatest one that sorts before the key.
        const std::string_view p = m_lex.word(lo - 1);
        const int m = static_cast<int>(p.size());
        if (e - a < m) {
            lowerWhileAfter(a, &e, p, pieceOf);
        } else if (startsWith(m_run.data() + a, p)) {
            addCandidate(a / 2, (a + m) / 2, m_lex.weight(lo - 1));
            e = a + m - 2;
        } else {
            int x = a + m;
            lowerWhileAfter(a, &x, p, pieceOf);
            e = x;
        }
    }
}

void Segmenter::applyAmbiguities() {
    const auto& table = m_lex.ambiguities();
    if (table.empty()) {
        return;
    }
    const int len = m_len;
    LookupState state;
    auto pieceOf = [this](int b, int e) { return piece(b, e); };
    int a = 0;
    int e = len;
    for (;;) {
        if (a > e) {
            return;
        }
        if (!m_lex.startsAmbiguity(runByte(a), runByte(a + 1))) {
            // No string of the table begins with this character: the scan would find nothing
            // here and move on.
            if (!moveOn(&a, &e)) {
                return;
            }
            continue;
        }
        if (e - a > kMaxPieceBytes) {
            e = a + kMaxPieceBytes;
            continue;
        }
        if (e - a <= 2) {
            if (a + 2 >= len) {
                return;
            }
            a += 2;
            e = len;
            continue;
        }
        const int found = m_lex.findAmbiguity(piece(a, e), state);
        if (found >= 0) {
            a += forceAmbiguitySplit(a, table[static_cast<std::size_t>(found)]);
            continue;
        }
        if (state.nearest == -1) {
            if (a + 2 >= len) {
                return;
            }
            a += 2;
            e = len;
            continue;
        }
        const AmbiguityRecord& record = table[static_cast<std::size_t>(state.nearest)];
        const std::string_view p = record.text;
        const int m = static_cast<int>(p.size());
        if (e - a < m) {
            lowerWhileAfter(a, &e, p, pieceOf);
        } else if (m > 0 && m % 2 == 0 && std::memcmp(m_run.data() + a, p.data(), p.size()) == 0) {
            a += forceAmbiguitySplit(a, record);
        } else {
            int x = a + m + (m % 2);
            lowerWhileAfter(a, &x, p, pieceOf);
            e = x;
        }
    }
}

int Segmenter::forceAmbiguitySplit(int a, const AmbiguityRecord& record) {
    // A mask of 0, or one whose width differs from the string, is not applied; the scan moves
    // on by one character, as it does after a one-character string.
    const unsigned mask = record.mask;
    if (mask == 0) {
        return 2;
    }
    const int chars = 16 - std::countl_zero(static_cast<std::uint16_t>(mask));
    const int p0 = a / 2;
    if (static_cast<int>(record.text.size()) != 2 * chars || p0 + chars > m_n) {
        return 2;
    }
    auto bit = [&](int j) { return (mask >> (chars - 1 - j)) & 1U; };
    std::array<int, 17> ends{}; // word ends, in characters from p0
    int words = 0;
    for (int j = 1; j < chars; ++j) {
        if (bit(j) != bit(j - 1)) {
            ends[static_cast<std::size_t>(words++)] = j;
        }
    }
    ends[static_cast<std::size_t>(words++)] = chars;

    auto at = [this](int position) {
        return std::span<Candidate>(
            m_candidates[static_cast<std::size_t>(position)].data(),
            static_cast<std::size_t>(m_count[static_cast<std::size_t>(position)]));
    };
    auto firstEnding = [&](int position, int end) -> Candidate* {
        for (Candidate& c : at(position)) {
            if (c.end == end) {
                return &c;
            }
        }
        return nullptr;
    };

    if (words == 1) {
        addCandidate(p0, p0 + chars, kForcedWeight);
        for (int q = p0; q < p0 + chars; ++q) {
            for (Candidate& c : at(q)) {
                if (c.weight != kForcedWeight) {
                    c.weight = 0;
                }
            }
        }
    } else {
        int start = p0;
        for (int k = 0; k + 1 < words; ++k) {
            const int s = start;
            const int t = p0 + ends[static_cast<std::size_t>(k)];
            if (Candidate* c = firstEnding(s, t)) {
                c->weight = kForcedWeight;
            } else {
                addCandidate(s, t, kForcedWeight);
            }
            // Words from before the string that end inside this piece.
            for (int u = s + 1; u <= t; ++u) {
                for (int q = 0; q < p0; ++q) {
                    if (Candidate* c = firstEnding(q, u)) {
                        c->weight = 0;
                    }
                }
            }
            // Words that start inside the piece and cross its end.
            for (int r = s + 1; r < t; ++r) {
                for (int v = t + 1; v <= m_n; ++v) {
                    if (Candidate* c = firstEnding(r, v)) {
                        c->weight = 0;
                    }
                }
            }
            for (Candidate& c : at(s)) {
                if (c.end != t) {
                    c.weight = 0;
                }
            }
            for (int r = s + 1; r < t; ++r) {
                for (Candidate& c : at(r)) {
                    c.weight = 0;
                }
            }
            start = t;
        }
    }
    // Resume at the last character of the string, so that a following ambiguous string may
    // overlap it; a one-character string moves on by one character instead of repeating.
    return std::max(2 * chars - 2, 2);
}

void Segmenter::pruneShadowedWords() {
    for (int p = 0; p <= m_n && p < kPositions; ++p) {
        const int count = m_count[static_cast<std::size_t>(p)];
        if (count == 0) {
            continue;
        }
        auto& list = m_candidates[static_cast<std::size_t>(p)];
        int longest = 0;
        for (int i = 0; i < count; ++i) {
            longest = std::max(longest, list[static_cast<std::size_t>(i)].end);
        }
        if (longest - p <= 2) {
            continue;
        }
        for (int i = 0; i < count; ++i) {
            Candidate& c = list[static_cast<std::size_t>(i)];
            if (c.end < longest && c.weight < kForcedWeight) {
                c.weight = 0;
            }
        }
        for (int q = p + 1; q < longest; ++q) {
            auto& inner = m_candidates[static_cast<std::size_t>(q)];
            for (int i = 0; i < m_count[static_cast<std::size_t>(q)]; ++i) {
                Candidate& c = inner[static_cast<std::size_t>(i)];
                if (c.end == longest && c.weight < kForcedWeight) {
                    c.weight = 0;
                }
            }
        }
    }
}

void Segmenter::addCustomCandidates() {
    const auto& words = m_lex.customWords();
    const int len = m_len;
    LookupState state;
    auto pieceOf = [this](int b, int e) { return piece(b, e); };
    int a = 0;
    int e = len;
    for (;;) {
        if (!m_lex.startsCustomWord(runByte(a), runByte(a + 1))) {
            // No custom word begins with this character: nothing to find here.
            if (!moveOn(&a, &e)) {
                return;
            }
            continue;
        }
        if (e - a > kMaxPieceBytes) {
            e = a + kMaxPieceBytes;
            continue;
        }
        if (e - a <= 2) {
            if (a + 2 >= len) {
                return;
            }
            a += 2;
            e = len;
            continue;
        }
        if (m_lex.findCustomWord(piece(a, e), state) >= 0) {
            addCandidate(a / 2, e / 2, kCustomWordWeight);
            e -= 2;
            continue;
        }
        if (state.nearest == -1) {
            if (a + 2 >= len) {
                return;
            }
            a += 2;
            e = len;
            continue;
        }
        const std::string_view p = words[static_cast<std::size_t>(state.nearest)];
        const int m = static_cast<int>(p.size());
        if (e - a < m) {
            lowerWhileAfter(a, &e, p, pieceOf);
        } else if (m % 2 == 0 && std::memcmp(m_run.data() + a, p.data(), p.size()) == 0) {
            addCandidate(a / 2, (a + m) / 2, kCustomWordWeight);
            e = a + m - 2;
        } else {
            int x = a + m + (m % 2);
            lowerWhileAfter(a, &x, p, pieceOf);
            e = x;
        }
    }
}

void Segmenter::findBestPath() {
    // The total is taken in 64 bits: 24 forced words would overflow 32.
    std::int64_t sum = 0;
    std::int64_t weighted = 0;
    for (int p = 0; p < m_n; ++p) {
        for (int i = 0; i < m_count[static_cast<std::size_t>(p)]; ++i) {
            const std::int32_t w =
                m_candidates[static_cast<std::size_t>(p)][static_cast<std::size_t>(i)].weight;
            sum += w / 10;
            weighted += w != 0 ? 1 : 0;
        }
    }
    const float total = static_cast<float>(sum + weighted + 2);
    const float shortWordCost = std::log(total);

    m_cost[0] = 0.0F;
    m_pred[0] = 0;
    m_reached[0] = true;
    for (int i = 0; i <= m_n; ++i) {
        if (!m_reached[static_cast<std::size_t>(i)]) {
            continue;
        }
        const auto& list = m_candidates[static_cast<std::size_t>(i)];
        for (int k = 0; k < m_count[static_cast<std::size_t>(i)]; ++k) {
            const Candidate& cand = list[static_cast<std::size_t>(k)];
            const float edge = cand.end - i < 4 ? shortWordCost : 0.0F;
            // Single precision, left to right: the order decides exact ties.
            // ln(0 + 1) is exactly 0: most candidates (one-character words, zeroed weights)
            // need no logarithm.
            const float bonus = cand.weight == 0 ? 0.0F : logWeight(cand.weight);
            const float c = (m_cost[static_cast<std::size_t>(i)] + edge) - bonus;
            const auto e = static_cast<std::size_t>(cand.end);
            if (!m_reached[e]) {
                m_cost[e] = c;
                m_pred[e] = i;
                m_reached[e] = true;
            } else if (c < m_cost[e]) {
                m_cost[e] = c;
                m_pred[e] = i;
            }
        }
    }
}

float Segmenter::logWeight(std::int32_t weight) {
    // Frequent words come back again and again: their logarithms are kept in a small table
    // indexed by a hash of the weight (0, never asked for, marks a free slot).
    LogEntry& entry =
        m_logCache[(static_cast<std::uint32_t>(weight) * 2654435761U) >> (32 - kLogCacheBits)];
    if (entry.weight != weight) {
        entry.weight = weight;
        entry.value = std::log(static_cast<float>(static_cast<std::int64_t>(weight) + 1));
    }
    return entry.value;
}

void Segmenter::fillBoundaries() {
    std::fill(m_bounds.begin(), m_bounds.begin() + m_n + 1, 0);
    m_bounds[static_cast<std::size_t>(m_n)] = 2 * m_n;
    int k = m_n;
    int position = m_n;
    while (k > 1 && m_reached[static_cast<std::size_t>(position)]) {
        const int q = m_pred[static_cast<std::size_t>(position)];
        if (q == 0) {
            break;
        }
        --k;
        m_bounds[static_cast<std::size_t>(k)] = 2 * q;
        if (m_bounds[static_cast<std::size_t>(k)] >= m_bounds[static_cast<std::size_t>(k) + 1]) {
            m_bounds[static_cast<std::size_t>(k)] = 0;
            break;
        }
        position = q;
    }
}

std::int64_t Segmenter::wordWeight(int begin, int end, int fallbackPosition) const {
    LookupState state;
    const std::string_view w = piece(begin, end);
    const int found = m_lex.findMainWord(w, state);
    if (found >= 0) {
        return m_lex.groupWeight(w, found);
    }
    const int count = m_count[static_cast<std::size_t>(fallbackPosition)];
    return count > 0 ? m_candidates[static_cast<std::size_t>(fallbackPosition)]
                                   [static_cast<std::size_t>(count) - 1]
                                       .weight
                     : 0;
}

void Segmenter::removeBoundary(int k) {
    for (int j = k; j > 0; --j) {
        m_bounds[static_cast<std::size_t>(j)] = m_bounds[static_cast<std::size_t>(j) - 1];
    }
    m_bounds[0] = 0;
}

void Segmenter::mergeAdjacentWords() {
    const int n = m_n;
    auto& b = m_bounds;
    LookupState state;
    auto isWord = [&](int begin, int end) {
        // Every lexicon word of two or more characters that starts at a position is one of the
        // lattice's candidates there (unless the position's list was full): no candidate with
        // that end, no word.
        const auto p = static_cast<std::size_t>(begin / 2);
        const int count = m_count[p];
        if (count < kMaxCandidates) {
            const int endPosition = end / 2;
            const auto& list = m_candidates[p];
            bool candidate = false;
            for (int k = 0; k < count && !candidate; ++k) {
                candidate = list[static_cast<std::size_t>(k)].end == endPosition;
            }
            if (!candidate) {
                return false;
            }
        }
        return m_lex.findMainWord(piece(begin, end), state) >= 0;
    };
    bool changed = true;
    while (changed) {
        changed = false;
        int i = 0;
        while (i <= n) {
            const auto ui = static_cast<std::size_t>(i);
            if (b[ui] == 0) {
                ++i;
                continue;
            }
            if (i == n) {
                break;
            }
            const int aBegin = b[ui - 1];
            const int bBegin = b[ui];
            const int bEnd = b[ui + 1];
            if (!isWord(aBegin, bEnd)) {
                ++i;
                continue;
            }
            if (i + 1 == n) {
                removeBoundary(i);
                changed = true;
                break;
            }
            const int cEnd = b[ui + 2];
            if (!isWord(bBegin, cEnd)) {
                removeBoundary(i);
                changed = true;
                continue;
            }
            // Compared in 64 bits: two large weights may pass 2^31.
            const std::int64_t fAB = wordWeight(aBegin, bEnd, aBegin / 2);
            const std::int64_t fBC = wordWeight(bBegin, cEnd, bBegin / 2);
            const std::int64_t fA = wordWeight(aBegin, bBegin, aBegin / 2);
            const std::int64_t fC = wordWeight(bEnd, cEnd, bEnd / 2);
            removeBoundary(fAB + fC < fA + fBC ? i + 1 : i);
            changed = true;
        }
    }
}

int Segmenter::emitTags(bool full) {
    for (int i = 1; i <= m_n; ++i) {
        const int end = m_bounds[static_cast<std::size_t>(i)];
        if (end == 0) {
            continue;
        }
        const int begin = m_bounds[static_cast<std::size_t>(i) - 1];
        for (int k = 0; k < (end - begin) / 2; ++k) {
            writeTag(static_cast<char>('0' + m_digit));
        }
        m_digit ^= 1;
        if (full && end > kFullChunkCut) {
            return end;
        }
    }
    return 2 * m_n;
}

} // namespace wordseg
