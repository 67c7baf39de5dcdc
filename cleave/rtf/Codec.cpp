#include "Codec.h"

#include <algorithm>
#include <cerrno>

namespace rtf {

std::u16string CodePageDecoder::decode(std::string_view bytes, int codePage) {
    std::u16string out;
    if (bytes.empty())
        return out;
    auto it = m_converters.find(codePage);
    if (it == m_converters.end()) {
        const std::string name = "CP" + std::to_string(codePage);
        Iconv cd("UTF-16LE", name.c_str());
        // An unknown code page reads as Western European.
        it = cd.valid() ? m_converters.emplace(codePage, std::move(cd)).first
                        : m_converters.emplace(codePage, Iconv("UTF-16LE", "CP1252")).first;
    }
    const Iconv& cd = it->second;
    if (!cd.valid()) {
        // Without any converter only ASCII can be trusted.
        for (char c : bytes)
            out.push_back(static_cast<unsigned char>(c) < 0x80 ? char16_t(c) : u'\uFFFD');
        return out;
    }
    iconv(cd.get(), nullptr, nullptr, nullptr, nullptr);
    char* in = const_cast<char*>(bytes.data());
    size_t inLeft = bytes.size();
    char buffer[1024];
    while (inLeft > 0) {
        char* outPtr = buffer;
        size_t outLeft = sizeof buffer;
        const size_t rc = iconv(cd.get(), &in, &inLeft, &outPtr, &outLeft);
        const size_t produced = sizeof buffer - outLeft;
        for (size_t i = 0; i + 1 < produced; i += 2)
            out.push_back(char16_t(static_cast<unsigned char>(buffer[i]) |
                                   (static_cast<unsigned char>(buffer[i + 1]) << 8)));
        if (rc == static_cast<size_t>(-1) && errno != E2BIG) {
            out.push_back(u'\uFFFD');
            ++in;
            --inLeft;
            iconv(cd.get(), nullptr, nullptr, nullptr, nullptr);
        }
    }
    return out;
}

GbkEncoder::GbkEncoder()
    : m_cd("CP936", "UTF-16LE") {}

std::optional<std::string> GbkEncoder::encode(std::u16string_view character) {
    if (!m_cd.valid() || character.empty())
        return std::nullopt;
    char in[4];
    for (size_t i = 0; i < character.size() && i < 2; ++i) {
        in[2 * i] = char(character[i] & 0xFF);
        in[2 * i + 1] = char(character[i] >> 8);
    }
    char* inPtr = in;
    size_t inLeft = std::min<size_t>(character.size(), 2) * 2;
    char out[8];
    char* outPtr = out;
    size_t outLeft = sizeof out;
    iconv(m_cd.get(), nullptr, nullptr, nullptr, nullptr);
    if (iconv(m_cd.get(), &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<size_t>(-1) ||
        inLeft != 0) {
        return std::nullopt;
    }
    std::string bytes(out, sizeof out - outLeft);
    if (m_back.decode(bytes, 936) != character)
        return std::nullopt;
    return bytes;
}

} // namespace rtf
