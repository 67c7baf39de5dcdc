#include "rtf/Codec.h"

#include <utility>

namespace rtf {

std::u16string CodePageDecoder::decode(std::string_view bytes, int codePage) {
    if (bytes.empty())
        return {};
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

GbkEncoder::GbkEncoder()
    : m_cd(suite::kGbk, suite::kUtf16) {}

std::optional<std::string> GbkEncoder::encode(std::u16string_view character) {
    if (!m_cd.valid() || character.empty())
        return std::nullopt;
    auto bytes = m_cd.convert(suite::utf16Bytes(character.substr(0, 2)));
    if (!bytes || m_back.decode(*bytes, 936) != character)
        return std::nullopt;
    return bytes;
}

} // namespace rtf
