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

// Encodes one UTF-16 character (one unit, or a surrogate pair) in a Windows
// code page; nullopt when the code page has no such character, or when its
// bytes would read back as another character (GBK maps a few characters onto
// the same bytes).
class CodePageEncoder {
public:
    std::optional<std::string> encode(std::u16string_view character, int codePage);

private:
    std::map<int, suite::Iconv> m_converters;
    CodePageDecoder m_back;
};

// The code page of an RTF \fcharset; `fallback` for a character set without
// one of its own (1, the default set, among them).
int codePageOfCharset(int charset, int fallback);

} // namespace rtf
