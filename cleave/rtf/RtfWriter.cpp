#include "rtf/Codec.h"
#include "rtf/Rtf.h"

#include <algorithm>

namespace rtf {

std::u16string Document::plainText() const {
    std::u16string text;
    for (const Run& run : runs)
        text += run.text;
    return text;
}

void Document::append(std::u16string_view text, const CharFormat& format) {
    if (text.empty())
        return;
    if (!runs.empty() && runs.back().format == format)
        runs.back().text += text;
    else
        runs.push_back({std::u16string(text), format});
}

namespace {

const char kHex[] = "0123456789abcdef";

// Writes text as RTF: ASCII as itself (the three special characters
// escaped), every other character as \uN, which every current reader takes,
// followed by a fallback for readers that do not: the character's bytes in
// the code page of the font it is in, or "?" when that code page lacks it.
// Readers decode bytes by the font's character set, so a fallback in any
// other code page would read as other characters. \ucN before a \uN says
// how many fallback bytes follow, written only when that number changes.
class Writer {
public:
    void text(std::u16string_view text, int codePage) {
        for (size_t i = 0; i < text.size(); ++i) {
            const char16_t c = text[i];
            if (c == u'\n') {
                m_out += "\\par\r\n";
            } else if (c == u'\t') {
                m_out += "\\tab ";
            } else if (c == u'\\' || c == u'{' || c == u'}') {
                m_out += '\\';
                m_out += char(c);
            } else if (c >= 0x20 && c < 0x7F) {
                m_out += char(c);
            } else {
                const size_t length = surrogatePair(text, i) ? 2 : 1;
                const std::u16string_view character = text.substr(i, length);
                const auto fallback =
                    c < 0x20 ? std::nullopt : m_encoder.encode(character, codePage);
                if (fallback) {
                    setFallbackLength(fallback->size());
                    unicode(c);
                    hexBytes(*fallback);
                } else {
                    setFallbackLength(1);
                    for (char16_t unit : character) {
                        unicode(unit);
                        m_out += '?';
                    }
                }
                i += length - 1;
            }
        }
    }

    // A font name in the font table: the bytes of its own code page, as the
    // rich-edit control and word processors write it; a character that code
    // page lacks, and the characters that end or break a name (";", braces,
    // backslash, control characters), as \uN? (the font table is a group of
    // its own, where the fallback length is the default, one).
    void fontName(std::u16string_view name, int codePage) {
        for (size_t i = 0; i < name.size(); ++i) {
            const char16_t c = name[i];
            if (c >= 0x20 && c < 0x7F && c != u'\\' && c != u'{' && c != u'}' && c != u';') {
                m_out += char(c);
                continue;
            }
            const size_t length = surrogatePair(name, i) ? 2 : 1;
            const std::u16string_view character = name.substr(i, length);
            if (const auto bytes = c < 0x80 ? std::nullopt : m_encoder.encode(character, codePage);
                bytes) {
                hexBytes(*bytes);
            } else {
                for (char16_t unit : character) {
                    unicode(unit);
                    m_out += '?';
                }
            }
            i += length - 1;
        }
    }

    std::string& out() { return m_out; }

private:
    static bool surrogatePair(std::u16string_view text, size_t i) {
        return text[i] >= 0xD800 && text[i] < 0xDC00 && i + 1 < text.size() &&
               text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000;
    }

    void setFallbackLength(size_t length) {
        if (int(length) == m_fallbackLength)
            return;
        m_fallbackLength = int(length);
        m_out += "\\uc" + std::to_string(length);
    }

    void unicode(char16_t unit) {
        m_out += "\\u";
        m_out += std::to_string(int(static_cast<std::int16_t>(unit)));
    }

    void hexBytes(std::string_view bytes) {
        for (unsigned char byte : bytes) {
            m_out += "\\'";
            m_out += kHex[byte >> 4];
            m_out += kHex[byte & 15];
        }
    }

    std::string m_out;
    CodePageEncoder m_encoder;
    int m_fallbackLength = 1; // \uc1, as the document's header says
};

} // namespace

std::string write(const Document& document) {
    Writer w;
    std::string& out = w.out();
    out += "{\\rtf1\\ansi\\ansicpg936\\deff0\\deflang1033\\deflangfe2052{\\fonttbl";
    std::vector<Font> fonts = document.fonts;
    if (fonts.empty())
        fonts.push_back({0, u"\u5B8B\u4F53", 134}); // 宋体
    for (const Font& font : fonts) {
        out += "{\\f" + std::to_string(font.number) + "\\fnil\\fcharset" +
               std::to_string(font.charset) + ' ';
        w.fontName(font.name, codePageOfCharset(font.charset, 936));
        out += ";}";
    }
    out += "}\r\n";

    // Colour table: entry 0 is the reader's default, then every colour in
    // order of first use.
    std::vector<std::uint32_t> colours;
    for (const Run& run : document.runs) {
        if (run.format.colour != kAutoColour &&
            std::find(colours.begin(), colours.end(), run.format.colour) == colours.end())
            colours.push_back(run.format.colour);
    }
    out += "{\\colortbl ;";
    for (std::uint32_t bgr : colours) {
        out += "\\red" + std::to_string(bgr & 0xFF) + "\\green" +
               std::to_string((bgr >> 8) & 0xFF) + "\\blue" + std::to_string((bgr >> 16) & 0xFF) +
               ';';
    }
    // Text in a font the table does not name is in the document's code page.
    auto codePage = [&fonts](int number) {
        for (const Font& font : fonts) {
            if (font.number == number)
                return codePageOfCharset(font.charset, 936);
        }
        return 936;
    };
    out += "}\r\n\\viewkind4\\uc1\\pard\\lang2052";
    for (const Run& run : document.runs) {
        out += "\\plain\\f" + std::to_string(run.format.font) + "\\fs" +
               std::to_string(run.format.halfPoints);
        if (run.format.colour != kAutoColour) {
            const auto index =
                std::find(colours.begin(), colours.end(), run.format.colour) - colours.begin() + 1;
            out += "\\cf" + std::to_string(index);
        }
        if (run.format.bold)
            out += "\\b";
        if (run.format.italic)
            out += "\\i";
        if (run.format.underline)
            out += "\\ul";
        out += ' ';
        w.text(run.text, codePage(run.format.font));
    }
    // The closing paragraph mark ends the last paragraph; readers do not turn
    // it into an empty line.
    out += "\\par\r\n}\r\n";
    return out;
}

} // namespace rtf
