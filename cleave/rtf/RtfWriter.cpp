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

class Writer {
public:
    void text(std::u16string_view text) {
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
                const bool pair = c >= 0xD800 && c < 0xDC00 && i + 1 < text.size() &&
                                  text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000;
                const std::u16string_view character = text.substr(i, pair ? 2 : 1);
                const auto gbk = c < 0x20 ? std::nullopt : m_gbk.encode(character);
                if (gbk) {
                    for (unsigned char byte : *gbk) {
                        m_out += "\\'";
                        m_out += kHex[byte >> 4];
                        m_out += kHex[byte & 15];
                    }
                } else {
                    for (char16_t unit : character) {
                        m_out += "\\u";
                        m_out += std::to_string(int(static_cast<std::int16_t>(unit)));
                        m_out += '?';
                    }
                }
                if (pair)
                    ++i;
            }
        }
    }

    std::string& out() { return m_out; }

private:
    std::string m_out;
    GbkEncoder m_gbk;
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
        w.text(font.name);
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
        w.text(run.text);
    }
    // The closing paragraph mark ends the last paragraph; readers do not turn
    // it into an empty line.
    out += "\\par\r\n}\r\n";
    return out;
}

} // namespace rtf
