#pragma once

// Code-page conversions for the RTF reader and writer (glibc iconv).

#include <iconv.h>

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace rtf {

class Iconv {
public:
    Iconv(const char* to, const char* from)
        : m_cd(iconv_open(to, from)) {}
    ~Iconv() {
        if (valid())
            iconv_close(m_cd);
    }
    Iconv(const Iconv&) = delete;
    Iconv& operator=(const Iconv&) = delete;
    Iconv(Iconv&& other) noexcept
        : m_cd(other.m_cd) {
        other.m_cd = reinterpret_cast<iconv_t>(-1);
    }
    Iconv& operator=(Iconv&&) = delete;

    bool valid() const { return m_cd != reinterpret_cast<iconv_t>(-1); }
    iconv_t get() const { return m_cd; }

private:
    iconv_t m_cd;
};

// Decodes bytes of one Windows code page into UTF-16; an invalid byte becomes
// U+FFFD. Converters are opened once per code page and kept.
class CodePageDecoder {
public:
    std::u16string decode(std::string_view bytes, int codePage);

private:
    std::map<int, Iconv> m_converters;
};

// Encodes one UTF-16 character (one unit, or a surrogate pair) as GBK; nullopt
// when GBK has no such character, or when its GBK bytes would read back as
// another character (GBK maps a few characters onto the same bytes).
class GbkEncoder {
public:
    GbkEncoder();
    std::optional<std::string> encode(std::u16string_view character);

private:
    Iconv m_cd;
    CodePageDecoder m_back;
};

} // namespace rtf
