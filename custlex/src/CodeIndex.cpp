#include "CodeIndex.h"

#include "StoreFiles.h"

#include <array>

namespace custlex {
namespace {

constexpr std::uint16_t kNoDigit = 15;

// For n leading coded characters (n capped at 5), how many leading digit
// groups each of the first characters contributes.
constexpr std::array<std::array<int, 5>, 6> kDigitsTaken{{
    {0, 0, 0, 0, 0},
    {4, 0, 0, 0, 0},
    {3, 3, 0, 0, 0},
    {2, 2, 2, 0, 0},
    {2, 1, 1, 2, 0},
    {2, 1, 1, 1, 1},
}};

} // namespace

std::optional<CodeIndex> CodeIndex::load(const std::filesystem::path& file) {
    // Regular files only (never waits on a FIFO); anything much larger than
    // the table is not an index.
    const auto bytes = files::readFile(file, 8 * kEntries * 2);
    return bytes ? fromBytes(*bytes) : std::nullopt;
}

std::optional<CodeIndex> CodeIndex::fromBytes(std::string_view bytes) {
    if (bytes.size() < kEntries * 2) {
        return std::nullopt;
    }
    CodeIndex index;
    index.m_entries.resize(kEntries);
    for (std::size_t c = 0; c < kEntries; ++c) {
        index.m_entries[c] =
            static_cast<std::uint16_t>((static_cast<unsigned char>(bytes[2 * c]) << 8) |
                                       static_cast<unsigned char>(bytes[2 * c + 1]));
    }
    return index;
}

std::optional<std::u16string> CodeIndex::wordCode(std::u16string_view word) const {
    std::size_t coded = 0;
    while (coded < word.size() && coded < 5 && entry(word[coded]) != kNoCode) {
        ++coded;
    }
    if (coded == 0) {
        return std::nullopt;
    }
    std::u16string digits;
    for (std::size_t i = 0; i < coded; ++i) {
        const std::uint16_t value = entry(word[i]);
        for (int group = 0; group < kDigitsTaken[coded][i]; ++group) {
            const auto digit = static_cast<std::uint16_t>((value >> (12 - 4 * group)) & 0xF);
            if (digit != kNoDigit) {
                digits.push_back(static_cast<char16_t>(u'0' + digit));
            }
        }
    }
    return digits;
}

} // namespace custlex
