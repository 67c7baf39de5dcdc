// The dictionary tables: the main lexicon with its first-character groups, the ambiguity
// table, the custom words and the function-character weights, with their three lookups.
#pragma once

#include "Gbk.h"

#include <algorithm>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace wordseg {

/// Longest word kept, in bytes (25 two-byte characters).
inline constexpr int kMaxWordBytes = 50;
/// Greatest number of values "newnumber.dat" may hold.
inline constexpr int kMaxGroupValues = 23939;
/// Size of one "newdata.dat" record and of one "qiyi_qx.dat" record.
inline constexpr int kDataRecordBytes = 56;
inline constexpr int kAmbiguityRecordBytes = 34;
inline constexpr int kAmbiguityStringBytes = 32;

/// Result state of a lookup that did not find its key, shared with the caller of the scan.
struct LookupState {
    /// Position of the greatest entry that sorts before the key, -1 when none.
    int nearest = -1;
    /// Set by findMainWord when the key's first character starts no group.
    bool noGroup = false;
};

struct AmbiguityRecord {
    std::string_view text; ///< the string, up to its NUL (all 32 bytes when it has none)
    std::uint16_t mask = 0;
};

/// The words of one first-character group: indices [begin, end) of the lexicon.
struct Group {
    std::int32_t begin = 0;
    std::int32_t end = 0;
    bool empty() const { return end <= begin; }
};

/// A growable array of trivially copyable values whose new elements are left uninitialised:
/// the loader overwrites every element it uses, and the storage is kept from one load to the
/// next, so reloading neither zero-fills nor reallocates.
template <typename T>
class Buffer {
public:
    /// Makes room for n elements; the contents are unspecified afterwards.
    void resize(std::size_t n) {
        if (n > m_capacity) {
            m_data.reset(new T[n]);
            m_capacity = n;
        }
        m_size = n;
    }
    /// Grows the room to at least n elements, keeping the first size() ones.
    void reserveKeep(std::size_t n) {
        if (n > m_capacity) {
            const std::size_t capacity = std::max(n, 2 * m_capacity);
            std::unique_ptr<T[]> grown(new T[capacity]);
            std::copy(m_data.get(), m_data.get() + m_size, grown.get());
            m_data = std::move(grown);
            m_capacity = capacity;
        }
    }
    void clear() { m_size = 0; }
    T* data() { return m_data.get(); }
    const T* data() const { return m_data.get(); }
    std::size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    T& operator[](std::size_t i) { return m_data[i]; }
    const T& operator[](std::size_t i) const { return m_data[i]; }
    T& back() { return m_data[m_size - 1]; }

private:
    std::unique_ptr<T[]> m_data;
    std::size_t m_size = 0;
    std::size_t m_capacity = 0;
};

/// The in-memory tables. Immutable once loaded, so one Lexicon serves any number of texts; a
/// new load reuses the storage of the previous one.
class Lexicon {
public:
    Lexicon();
    ~Lexicon();
    Lexicon(const Lexicon&) = delete;
    Lexicon& operator=(const Lexicon&) = delete;

    /// Reads dir + "newnumber.dat", dir + "newdata.dat" and, when present, dir + "qiyi_qx.dat"
    /// into memory (nothing stays mapped, so a file changed on disk later cannot touch the
    /// tables). Returns false with *error filled when a lexicon file is missing or broken, when
    /// a file is not a regular file, cannot be read, or changes while it is read.
    bool loadDirectory(const std::string& dir, std::string* error);

    /// Builds the tables from file contents (the "qiyi_qx.dat" content may be empty: no
    /// ambiguity table). Same checks as loadDirectory.
    bool loadFromBytes(std::string_view numberFile, std::string_view dataFile,
                       std::string_view ambiguityFile, std::string* error);

    /// Replaces the custom words: empty words are skipped, longer ones cut to 50 bytes, the
    /// list is sorted in lexicon order. Custom words are on when the list is not empty.
    void setCustomWords(std::vector<std::string> words);

    /// Looks the key (starting with a two-byte character) up in the group of its first
    /// character. Returns the position within the group, or -1 with *state updated.
    int findMainWord(std::string_view key, LookupState& state) const;
    /// Returns the index of the custom word equal to key, or -1 with state.nearest set.
    int findCustomWord(std::string_view key, LookupState& state) const;
    /// Returns the index of the ambiguity record equal to key, or -1 with state.nearest set.
    int findAmbiguity(std::string_view key, LookupState& state) const;

    /// Word at a position of the group of key's first character (the key must have a group).
    std::string_view groupWord(std::string_view key, int position) const;
    std::int32_t groupWeight(std::string_view key, int position) const;

    // The parts of findMainWord, for a scan that looks up many keys with one first character.
    /// The group of the character (lead, trail); empty when it starts none.
    Group groupOfChar(unsigned char lead, unsigned char trail) const {
        const int index = charIndex(lead, trail);
        if (index < 0 || m_firstCharIndex.empty()) {
            return {};
        }
        const auto g = static_cast<std::size_t>(m_firstCharIndex[static_cast<std::size_t>(index)]);
        return g == 0 ? Group{} : Group{m_groupStarts[g - 1], m_groupStarts[g]};
    }
    /// Index of the first word of the group in [group.begin, limit) that does not sort before
    /// key (limit when there is none). The key begins with the group's character, keyPrefix is
    /// its prefixAfterFirstChar, and no word at limit or after it may sort before the key.
    std::int32_t lowerBound(const Group& group, std::string_view key, std::uint64_t keyPrefix,
                            std::int32_t limit) const {
        // Every word of the group starts with the key's first character: compare the next
        // eight bytes as numbers, and the rest only where those are equal.
        std::int32_t lo = group.begin;
        std::int32_t hi = limit;
        while (lo < hi) {
            const std::int32_t mid = lo + (hi - lo) / 2;
            const std::uint64_t p = m_prefixes[static_cast<std::size_t>(mid)];
            if (p < keyPrefix || (p == keyPrefix && lexCompare(word(mid), key, 10) < 0)) {
                lo = mid + 1;
            } else {
                hi = mid;
            }
        }
        return lo;
    }
    /// True when the word at index (which may be group.end) equals the key.
    bool wordEquals(const Group& group, std::int32_t index, std::string_view key,
                    std::uint64_t keyPrefix) const;
    /// Word and weight by lexicon index.
    std::string_view word(std::int32_t index) const {
        const auto i = static_cast<std::size_t>(index);
        return {m_pool.data() + m_offsets[i], m_offsets[i + 1] - m_offsets[i]};
    }
    std::int32_t weight(std::int32_t index) const {
        return m_weights[static_cast<std::size_t>(index)];
    }

    const std::vector<std::string>& customWords() const { return m_customWords; }
    bool customWordsOn() const { return !m_customWords.empty(); }
    const std::vector<AmbiguityRecord>& ambiguities() const { return m_ambiguities; }

    /// True when some ambiguity string, resp. custom word, begins with the two bytes c0 c1. A
    /// scan position whose character begins none can find nothing in that table.
    bool startsAmbiguity(unsigned char c0, unsigned char c1) const {
        return m_ambiguityStarts.test(pairIndex(c0, c1));
    }
    bool startsCustomWord(unsigned char c0, unsigned char c1) const {
        return m_customStarts.test(pairIndex(c0, c1));
    }

    /// Weight of a one-character candidate (0 except the 31 function characters).
    std::int32_t charWeight(unsigned char lead, unsigned char trail) const {
        const int index = charIndex(lead, trail);
        return index < 0 ? 0 : m_charWeights[index];
    }

    std::size_t wordCount() const { return m_weights.size(); }
    std::size_t groupCount() const { return m_groupStarts.empty() ? 0 : m_groupStarts.size() - 1; }

    /// Test hook: called with the file's path after the first block of each dictionary file
    /// (the whole group table, 1,024 word records, the ambiguity count) has been read by
    /// loadDirectory, so that a test can change the file there; nullptr for none.
    static void setReadHookForTesting(void (*hook)(const std::string& path));

private:
    bool fail(std::string* error, std::string message);
    bool readGroupTable(std::string_view bytes, std::string* error);
    /// Sizes the word tables for the records that will be added.
    void prepareRecords(std::size_t records);
    /// Adds the next `count` whole records; false (with *error) on a broken record.
    bool addRecords(const char* records, std::size_t count, std::string* error);
    bool finishLexicon(std::string* error);
    void readAmbiguities(std::string_view bytes);
    Group groupOf(std::string_view key) const;
    static std::size_t pairIndex(unsigned char c0, unsigned char c1) {
        return (static_cast<std::size_t>(c0) << 8) | c1;
    }
    Buffer<char> m_pool;             ///< the words read, one after another
    Buffer<std::uint32_t> m_offsets; ///< word i is m_pool[m_offsets[i], m_offsets[i + 1])
    Buffer<std::int32_t> m_weights;  ///< one per word read
    /// Bytes 2 to 9 of each word, big-endian and zero-padded: compared as one number, they
    /// give the lexicon order of the words of a group for most comparisons without touching
    /// the words.
    Buffer<std::uint64_t> m_prefixes;
    Buffer<std::int32_t> m_groupStarts;    ///< group g starts at [g-1], ends at [g]
    Buffer<std::int32_t> m_firstCharIndex; ///< 1-based group number, 0 = no group
    std::size_t m_expectedRecords = 0;     ///< T, the word count of the group table
    // While records are read: how many, the bytes of the pool they use, the group the last
    // record belongs to and its first characters.
    std::size_t m_recordsRead = 0;
    std::size_t m_poolUsed = 0;
    std::size_t m_loadGroup = 0;
    bool m_loadGroupStarted = false;
    char m_loadGroupFirstBytes[2] = {};
    Buffer<char> m_readBuffer;     ///< file blocks on their way into the tables
    Buffer<char> m_ambiguityBytes; ///< the ambiguity file; the records point into it
    std::vector<AmbiguityRecord> m_ambiguities;
    std::bitset<65536> m_ambiguityStarts;
    std::vector<std::string> m_customWords;
    std::bitset<65536> m_customStarts;
    const std::int32_t* m_charWeights; ///< kCharIndexSize weights, shared by every lexicon
};

} // namespace wordseg
