/*
 * Converts between Windows code-page bytes and UTF-16 through suite::Iconv converters, which each
 * object caches per code page. The encoder checks every result by decoding it again with its own
 * decoder. codePageOfCharset turns an RTF \fcharset value into the code page that both classes are
 * given.
 */
#include "rtf/Codec.h"

#include <utility>

namespace rtf {

std::u16string CodePageDecoder::decode(std::string_view bytes, int codePage) {
    if (bytes.empty())
        return {};
    // The first request for a code page opens its converter. A code page that iconv does not know
    // is cached as a CP1252 converter under its own number, so the lookup happens only once.
    auto it = m_converters.find(codePage);
    if (it == m_converters.end()) {
        const std::string name = "CP" + std::to_string(codePage);
        suite::Iconv cd(suite::kUtf16, name.c_str());
        // An unknown code page reads as Western European.
        it = cd.valid()
                 ? m_converters.emplace(codePage, std::move(cd)).first
                 : m_converters.emplace(codePage, suite::Iconv(suite::kUtf16, "CP1252")).first;
    }
    suite::Iconv& cd = it->second;
    // Reached only when even CP1252 could not be opened. For example, the bytes "A\xC4" give "A"
    // followed by U+FFFD.
    if (!cd.valid()) {
        // Without any converter only ASCII can be trusted.
        std::u16string out;
        for (char c : bytes)
            out.push_back(static_cast<unsigned char>(c) < 0x80 ? char16_t(c) : u'\uFFFD');
        return out;
    }
    // Each byte that does not read as a character becomes U+FFFD.
    return suite::utf16FromBytes(cd.convertLossy(bytes, suite::utf16Bytes(u"\uFFFD")))
        .value_or(std::u16string());
}

std::optional<std::string> CodePageEncoder::encode(std::u16string_view character, int codePage) {
    if (character.empty())
        return std::nullopt;
    auto it = m_converters.find(codePage);
    if (it == m_converters.end()) {
        const std::string name = "CP" + std::to_string(codePage);
        // Unlike the decoder, an unknown code page is cached as an invalid converter here, and
        // every later encode for it returns nullopt.
        it = m_converters.emplace(codePage, suite::Iconv(name.c_str(), suite::kUtf16)).first;
    }
    suite::Iconv& cd = it->second;
    if (!cd.valid())
        return std::nullopt;
    // At most two units are converted: one character or one surrogate pair. Bytes are refused when
    // they decode through m_back to any other text.
    auto bytes = cd.convert(suite::utf16Bytes(character.substr(0, 2)));
    if (!bytes || bytes->empty() || m_back.decode(*bytes, codePage) != character)
        return std::nullopt;
    return bytes;
}

int codePageOfCharset(int charset, int fallback) {
    switch (charset) {
    case 0:
        return 1252;
    case 128:
        return 932;
    case 129:
        return 949;
    case 134:
        return 936;
    case 136:
        return 950;
    case 161:
        return 1253;
    case 162:
        return 1254;
    case 177:
        return 1255;
    case 178:
        return 1256;
    case 186:
        return 1257;
    case 204:
        return 1251;
    case 222:
        return 874;
    case 238:
        return 1250;
    default:
        return fallback;
    }
}

} // namespace rtf
