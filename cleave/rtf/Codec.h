#pragma once

// Code-page conversions for the RTF reader and writer, through the suite's
// iconv owner.

#include <suite/Iconv.h>

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace rtf {

// Decodes bytes of one Windows code page into UTF-16; an invalid byte becomes
// U+FFFD. Converters are opened once per code page and kept.
class CodePageDecoder {
public:
    std::u16string decode(std::string_view bytes, int codePage);

private:
    std::map<int, suite::Iconv> m_converters;
};

// Encodes one UTF-16 character (one unit, or a surrogate pair) as GBK; nullopt
// when GBK has no such character, or when its GBK bytes would read back as
// another character (GBK maps a few characters onto the same bytes).
class GbkEncoder {
public:
    GbkEncoder();
    std::optional<std::string> encode(std::u16string_view character);

private:
    suite::Iconv m_cd;
    CodePageDecoder m_back;
};

} // namespace rtf
