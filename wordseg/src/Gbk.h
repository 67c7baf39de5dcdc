// Small helpers over GBK byte strings shared by the lexicon and the segmenter.
#pragma once

#include <suite/Iconv.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

namespace wordseg {

/// Number of entries of the tables indexed by a two-byte character.
inline constexpr int kCharIndexSize = 33000;

/// Index of the two-byte character (lead, trail) in the character tables, or -1 when it has
/// none: a lead byte below 0x81 or a trail byte below 0x40 would give a negative index.
inline int charIndex(unsigned char lead, unsigned char trail) {
    const int index = lead * 192 + trail - 0x6100;
    if (lead < 0x81 || trail < 0x40 || index >= kCharIndexSize) {
        return -1;
    }
    return index;
}

/// Lexicon order: bytes compared as unsigned values, a prefix sorting before the longer string.
/// The first `from` bytes are known to be equal. Words are short, so a plain loop beats a call
/// to memcmp.
inline int lexCompare(std::string_view a, std::string_view b, std::size_t from = 0) {
    const std::size_t n = a.size() < b.size() ? a.size() : b.size();
    const auto* x = reinterpret_cast<const unsigned char*>(a.data());
    const auto* y = reinterpret_cast<const unsigned char*>(b.data());
    for (std::size_t i = from; i < n; ++i) {
        if (x[i] != y[i]) {
            return x[i] < y[i] ? -1 : 1;
        }
    }
    return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

inline bool isSymbolLead(unsigned char c) {
    return c >= 0xA1 && c <= 0xA3;
}

/// GBK to UTF-16 (native order); nothing when the text is not valid GBK.
inline std::optional<std::u16string> gbkToUtf16(std::string_view gbk) {
    suite::Iconv converter(suite::kUtf16, suite::kGbk);
    const auto bytes = converter.convert(gbk);
    return bytes ? suite::utf16FromBytes(*bytes) : std::nullopt;
}

} // namespace wordseg
