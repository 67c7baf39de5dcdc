// The word lattice over one run of Chinese characters and the minimum-cost path through it.
#pragma once

#include "Lexicon.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace wordseg {

inline constexpr int kMaxChunkChars = 199;
inline constexpr int kPositions = 200;
inline constexpr int kMaxCandidates = 100;
/// Weight of a word that the ambiguity table requires.
inline constexpr std::int32_t kForcedWeight = 900000000;
/// Weight of a custom word.
inline constexpr std::int32_t kCustomWordWeight = 100000;

struct Candidate {
    std::int32_t end;    ///< position just after the word
    std::int32_t weight; ///< frequency, or one of the special weights
};

/// Segments texts against one Lexicon. Holds the fixed lattice and path tables, so one object
/// segments any number of texts without allocating; not for concurrent use.
class Segmenter {
public:
    explicit Segmenter(const Lexicon& lexicon)
        : m_lex(lexicon) {}

    /// Writes one tag per character of text (which ends at its first NUL or its size) and a
    /// NUL into tags, which must hold text.size() + 1 bytes. Returns the number of tags.
    std::size_t segmentText(std::string_view text, char* tags);

private:
    /// Segments the first n characters of m_run and appends their tags; for a full chunk
    /// returns the number of bytes at its end that must be segmented again.
    int segmentChunk(int n);
    void clearLattice();
    void addCandidate(int position, int end, std::int32_t weight);
    void addLexiconCandidates();
    void applyAmbiguities();
    int forceAmbiguitySplit(int a, const AmbiguityRecord& record);
    void pruneShadowedWords();
    void addCustomCandidates();
    void findBestPath();
    /// ln(weight + 1) in single precision, for a weight other than 0.
    float logWeight(std::int32_t weight);
    void fillBoundaries();
    void mergeAdjacentWords();
    std::int64_t wordWeight(int begin, int end, int fallbackPosition) const;
    void removeBoundary(int k);
    int emitTags(bool full);
    void writeTag(char tag) { m_out[m_outPos++] = tag; }
    void flushRun();
    unsigned char runByte(int i) const {
        return static_cast<unsigned char>(m_run[static_cast<std::size_t>(i)]);
    }
    /// A scan's step to the next character: Scan(a + 2, len); false at the last character.
    bool moveOn(int* a, int* e) const {
        if (*a + 2 >= m_len) {
            return false;
        }
        *a += 2;
        *e = m_len;
        return true;
    }
    std::string_view piece(int begin, int end) const {
        return {m_run.data() + begin, static_cast<std::size_t>(end - begin)};
    }

    const Lexicon& m_lex;
    /// The run; the 8 bytes after its end let a key's prefix be read in one load.
    std::array<char, 2 * kMaxChunkChars + 2 + 8> m_run{};
    int m_runBytes = 0;
    int m_n = 0;   ///< characters in the current chunk
    int m_len = 0; ///< its length in bytes

    std::array<std::array<Candidate, kMaxCandidates>, kPositions> m_candidates{};
    std::array<int, kPositions> m_count{};
    std::array<float, kPositions> m_cost{};
    std::array<int, kPositions> m_pred{};
    std::array<bool, kPositions> m_reached{};
    std::array<int, kPositions> m_bounds{};

    static constexpr int kLogCacheBits = 10;
    struct LogEntry {
        std::int32_t weight = 0;
        float value = 0.0F;
    };
    std::array<LogEntry, std::size_t{1} << kLogCacheBits> m_logCache{};

    char* m_out = nullptr;
    std::size_t m_outPos = 0;
    int m_digit = 0; ///< index of the tag digit of the next word
};

} // namespace wordseg
