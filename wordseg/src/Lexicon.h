// The dictionary tables: the main lexicon with its first-character groups, the ambiguity
// table, the custom words and the function-character weights, with their three lookups.
#pragma once

#include <cstddef>
#include <cstdint>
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

/// Why loading refused the data; empty when it succeeded.
struct LoadError {
    std::string message;
    explicit operator bool() const { return !message.empty(); }
};

/// Bytes of a dictionary file: a read-only mapping of the file, or a string held in memory.
class FileBytes {
public:
    FileBytes() = default;
    explicit FileBytes(std::string bytes)
        : m_owned(std::move(bytes)) {}
    ~FileBytes();
    FileBytes(FileBytes&& other) noexcept;
    FileBytes& operator=(FileBytes&& other) noexcept;
    FileBytes(const FileBytes&) = delete;
    FileBytes& operator=(const FileBytes&) = delete;

    /// Maps the whole file; false when it cannot be opened or mapped.
    bool map(const std::string& path);

    const char* data() const { return m_map != nullptr ? m_map : m_owned.data(); }
    std::size_t size() const { return m_map != nullptr ? m_mapSize : m_owned.size(); }

private:
    void release();
    std::string m_owned;
    const char* m_map = nullptr;
    std::size_t m_mapSize = 0;
};

/// The in-memory tables. Immutable once loaded, so one Lexicon serves any number of texts.
class Lexicon {
public:
    /// Reads dir + "newnumber.dat", dir + "newdata.dat" and, when present, dir + "qiyi_qx.dat".
    /// Returns false with *error filled when a lexicon file is missing or broken.
    bool loadDirectory(const std::string& dir, std::string* error);

    /// Builds the tables from file contents (the "qiyi_qx.dat" content may be empty: no
    /// ambiguity table). Same checks as loadDirectory.
    bool loadFromBytes(std::string numberFile, std::string dataFile, std::string ambiguityFile,
                       std::string* error);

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

    const std::vector<std::string>& customWords() const { return m_customWords; }
    bool customWordsOn() const { return !m_customWords.empty(); }
    const std::vector<AmbiguityRecord>& ambiguities() const { return m_ambiguities; }

    /// Weight of a one-character candidate (0 except the 31 function characters).
    std::int32_t charWeight(unsigned char lead, unsigned char trail) const;

    std::size_t wordCount() const { return m_weights.size(); }
    std::size_t groupCount() const { return m_groupStarts.empty() ? 0 : m_groupStarts.size() - 1; }

private:
    bool build(const FileBytes& number, const FileBytes& data, FileBytes ambiguity,
               std::string* error);
    int groupOf(std::string_view key) const;
    std::string_view word(int index) const {
        const auto i = static_cast<std::size_t>(index);
        return {m_pool.data() + m_offsets[i], m_offsets[i + 1] - m_offsets[i]};
    }

    std::int32_t weight(int index) const { return m_weights[static_cast<std::size_t>(index)]; }

    std::string m_pool;                   ///< the words read, one after another
    std::vector<std::uint32_t> m_offsets; ///< word i is m_pool[m_offsets[i], m_offsets[i + 1])
    std::vector<std::int32_t> m_weights;  ///< one per word read
    /// Bytes 2 to 9 of each word, big-endian and zero-padded: compared as one number, they
    /// give the lexicon order of the words of a group for most comparisons without touching
    /// the records.
    std::vector<std::uint64_t> m_prefixes;
    std::vector<std::int32_t> m_groupStarts;    ///< group g starts at [g-1], ends at [g]
    std::vector<std::int32_t> m_firstCharIndex; ///< 1-based group number, 0 = no group
    FileBytes m_ambiguityData;
    std::vector<AmbiguityRecord> m_ambiguities;
    std::vector<std::string> m_customWords;
};

} // namespace wordseg
