// The per-character code index JtAutoZIndex.dat and the automatic word code.
//
// The file holds 65,536 big-endian 16-bit entries, entry c for the UTF-16
// code unit c. 0xFFFF: the character has no code. Otherwise the four 4-bit
// groups, most significant first, are the digits of the character's code; a
// group of 15 stands for no digit (codes shorter than four digits).
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace custlex {

class CodeIndex {
public:
    static constexpr std::size_t kEntries = 65536;
    static constexpr std::uint16_t kNoCode = 0xFFFF;

    // Nothing when the file cannot be read or is shorter than the table.
    static std::optional<CodeIndex> load(const std::filesystem::path& file);
    // The index from raw file bytes (at least 2 * kEntries of them).
    static std::optional<CodeIndex> fromBytes(std::string_view bytes);

    std::uint16_t entry(char16_t unit) const { return m_entries[unit]; }

    // The automatic code of a word: the leading characters that have a code
    // decide which digits are taken (1: all four, 2: three of each, 3: two of
    // each, 4: 2+1+1+2, 5 or more: 2+1+1+1+1 of the first five). Nothing when
    // the first character has no code.
    std::optional<std::u16string> wordCode(std::u16string_view word) const;

private:
    std::vector<std::uint16_t> m_entries;
};

} // namespace custlex
