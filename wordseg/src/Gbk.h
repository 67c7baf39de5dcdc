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

/// Bytes 2 to 9 of a string of `size` bytes as one big-endian number, zero past its end; two
/// words of one group (same first character) compare as these numbers do, unless both are
/// equal (then from byte 10 on). `s` must have 10 readable bytes whatever its size.
inline std::uint64_t prefixAfterFirstCharPadded(const char* s, std::size_t size) {
    if (size <= 2) {
        return 0;
    }
    std::uint64_t v = 0;
    std::memcpy(&v, s + 2, sizeof v);
    v = __builtin_bswap64(v);
    const std::size_t n = size - 2;
    return n >= 8 ? v : v & ~(~std::uint64_t{0} >> (8 * n));
}

/// The same for a string of any size (it is not read past its end).
inline std::uint64_t prefixAfterFirstChar(std::string_view s) {
    std::uint64_t v = 0;
    for (std::size_t i = 2; i < 10; ++i) {
        v = (v << 8) | (i < s.size() ? static_cast<unsigned char>(s[i]) : 0U);
    }
    return v;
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
