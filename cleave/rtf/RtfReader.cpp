#include "rtf/Codec.h"
#include "rtf/Rtf.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace rtf {

namespace {

// Where the current group's bytes and control words go. It is set by \fonttbl, \colortbl or a
// skipped destination, and restored with the group's state at its closing brace.
enum class Destination { Text, FontTable, ColourTable, Skip };

struct GroupState {
    CharFormat format;
    int unicodeSkip = 1; // \uc: fallback characters after each \uN
    Destination destination = Destination::Text;
};

// Destinations whose content is not document text.
constexpr std::array<std::string_view, 24> kSkippedDestinations{
    "info",     "stylesheet", "pict",    "object",  "header",    "headerl",
    "headerr",  "headerf",    "footer",  "footerl", "footerr",   "footerf",
    "footnote", "annotation", "fldinst", "pntext",  "listtext",  "xe",
    "tc",       "txe",        "rxe",     "objdata", "themedata", "colorschememapping"};

// An exact, case-sensitive match. A destination not in this list is skipped only when \*
// introduces it at the start of a group.
bool isSkippedDestination(std::string_view word) {
    return std::find(kSkippedDestinations.begin(), kSkippedDestinations.end(), word) !=
           kSkippedDestinations.end();
}

// Gives -1 for a non-hex character so that a bad \'hh pair can be refused.
int hexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool isLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

class Parser {
public:
    explicit Parser(std::string_view input)
        : m_in(input) {}

    // The error is stored only when a pointer is given, so callers may pass null. On failure no
    // partial document is returned.
    std::optional<Document> run(Error* error) {
        const Error e = parse();
        if (error)
            *error = e;
        if (e != Error::None)
            return std::nullopt;
        // The last paragraph mark closes the last paragraph; it is not an
        // empty line of its own.
        if (!m_doc.runs.empty() && !m_doc.runs.back().text.empty() &&
            m_doc.runs.back().text.back() == u'\n') {
            // Example: "{\rtf1 a\par}" ends with the run "a\n", which becomes "a". A run that held
            // only the mark is removed, so "{\rtf1 \par}" yields no runs.
            m_doc.runs.back().text.pop_back();
            if (m_doc.runs.back().text.empty())
                m_doc.runs.pop_back();
        }
        return std::move(m_doc);
    }

private:
    Error parse() {
        // Checked before any byte is read, so kMaxInputBytes bounds the work.
        if (m_in.size() > kMaxInputBytes)
            return Error::TooLarge;
        size_t start = 0;
        // Blanks may precede the opening brace, but "{\rtf" must follow them directly.
        while (start < m_in.size() && (m_in[start] == ' ' || m_in[start] == '\r' ||
                                       m_in[start] == '\n' || m_in[start] == '\t'))
            ++start;
        if (m_in.substr(start, 5) != "{\\rtf")
            return Error::NotRtf;
        // Parsing starts at the brace itself, so the first '{' opens depth 1. The \rtf word is
        // then read as an ordinary control word that matches nothing.
        m_pos = start;
        while (m_pos < m_in.size()) {
            const char c = m_in[m_pos++];
            Error e = Error::None;
            if (c == '{') {
                e = openGroup();
            } else if (c == '}') {
                e = closeGroup();
                // Parsing stops at the document group's closing brace; trailer only checks what
                // follows it.
                if (e == Error::None && m_depth == 0)
                    return trailer();
            } else if (c == '\\') {
                e = control();
            } else if (c == '\r' || c == '\n') {
                // Raw line breaks are not text; a paragraph needs \par or a backslash before the
                // break.
                continue;
            } else if (static_cast<unsigned char>(c) < 0x20 && c != '\t') {
                // Any other raw control byte, NUL included, refuses the input; a tab passes as
                // text.
                return Error::Binary;
            } else {
                textByte(c);
            }
            if (e != Error::None)
                return e;
        }
        // Input ran out with groups still open, e.g. "{\rtf1 {abc}".
        return Error::Truncated;
    }

    // After the document's group only blanks and NULs may follow (some
    // writers end the stream with a NUL); a closing brace there means the
    // braces do not balance.
    Error trailer() const {
        for (size_t i = m_pos; i < m_in.size(); ++i) {
            const char c = m_in[i];
            if (c != ' ' && c != '\r' && c != '\n' && c != '\t' && c != '\0')
                return Error::Unbalanced;
        }
        return Error::None;
    }

    Error openGroup() {
        // Pending bytes belong to the enclosing group's format, so they are decoded before the new
        // group can change it.
        flush();
        if (m_depth >= kMaxDepth)
            return Error::TooDeep;
        // The outermost group's state is never pushed, so the stack always holds depth minus one
        // entries.
        if (m_depth > 0)
            m_stack.push_back(m_state);
        ++m_depth;
        m_skip = 0;
        m_groupStart = true;
        m_ignorable = false;
        return Error::None;
    }

    Error closeGroup() {
        flush();
        if (m_depth == 0)
            return Error::Unbalanced;
        // A final font entry with no ';' is still recorded when its group ends.
        if (m_state.destination == Destination::FontTable && m_fontOpen)
            finishFont();
        --m_depth;
        if (!m_stack.empty()) {
            m_state = m_stack.back();
            m_stack.pop_back();
        }
        m_skip = 0;
        m_groupStart = false;
        m_ignorable = false;
        return Error::None;
    }

    Error control() {
        // A backslash was the last byte.
        if (m_pos >= m_in.size())
            return Error::Truncated;
        const char c = m_in[m_pos];
        if (!isLetter(c)) {
            ++m_pos;
            return controlSymbol(c);
        }
        const size_t wordStart = m_pos;
        while (m_pos < m_in.size() && isLetter(m_in[m_pos])) {
            // At most 32 letters; a 33rd refuses the input.
            if (m_pos - wordStart >= 32)
                return Error::Malformed;
            ++m_pos;
        }
        const std::string_view word = m_in.substr(wordStart, m_pos - wordStart);
        bool hasParam = false;
        long long param = 0;
        bool negative = false;
        if (m_pos < m_in.size() && m_in[m_pos] == '-') {
            negative = true;
            ++m_pos;
        }
        const size_t digitsStart = m_pos;
        while (m_pos < m_in.size() && m_in[m_pos] >= '0' && m_in[m_pos] <= '9') {
            // At most 10 digits, so the value cannot overflow long long before it is clamped to
            // the int range.
            if (m_pos - digitsStart >= 10)
                return Error::Malformed;
            param = param * 10 + (m_in[m_pos] - '0');
            ++m_pos;
        }
        hasParam = m_pos > digitsStart;
        // A '-' with no digits after it, as in "\b-x", is refused.
        if (negative && !hasParam)
            return Error::Malformed;
        if (negative)
            param = -param;
        param = std::clamp<long long>(param, -2147483648LL, 2147483647LL);
        // One space after the word or its number is its delimiter; any further spaces are text.
        if (m_pos < m_in.size() && m_in[m_pos] == ' ')
            ++m_pos;
        // A valid document still needs its closing brace, so input that ends right after a control
        // word is truncated.
        if (m_pos >= m_in.size())
            return Error::Truncated;
        return controlWord(word, hasParam, int(param));
    }

    Error controlSymbol(char c) {
        // Each \'hh adds one raw byte, so a character spread over several pairs is decoded whole
        // at the next flush.
        if (c == '\'') {
            if (m_pos + 2 > m_in.size())
                return Error::Truncated;
            const int high = hexValue(m_in[m_pos]);
            const int low = hexValue(m_in[m_pos + 1]);
            if (high < 0 || low < 0)
                return Error::Malformed;
            m_pos += 2;
            m_groupStart = false;
            textByte(char(high * 16 + low));
            return Error::None;
        }
        // Leaves m_groupStart set, so the word after "{\*" still counts as the group's first.
        if (c == '*') {
            m_ignorable = true;
            return Error::None;
        }
        m_groupStart = false;
        switch (c) {
        // Escaped braces and backslash go through textByte, so they count against a pending
        // fallback.
        case '\\':
        case '{':
        case '}':
            textByte(c);
            break;
        case '~':
            textUnit(u'\u00A0');
            break;
        case '_':
            textUnit(u'\u2011');
            break;
        case '\r':
        case '\n':
            textUnit(u'\n');
            break;
        default:
            // \- (optional hyphen), \: (index entry) and the rest show nothing.
            if (static_cast<unsigned char>(c) < 0x20 && c != '\t')
                return Error::Binary;
            break;
        }
        return Error::None;
    }

    Error controlWord(std::string_view word, bool hasParam, int param) {
        // Both flags are read and then cleared, so they apply only to the first control word after
        // '{' and \*.
        const bool destinationPlace = m_groupStart;
        const bool ignorable = m_ignorable;
        m_groupStart = false;
        m_ignorable = false;

        // Handled before the Skip check because the raw bytes of \bin must be stepped over in
        // every destination. Otherwise a brace among them would be read as a group.
        if (word == "bin") {
            if (!hasParam || param < 0)
                return Error::Malformed;
            // The delimiter space was taken already; the data follows.
            if (size_t(param) > m_in.size() - m_pos)
                return Error::Truncated;
            m_pos += size_t(param);
            return Error::None;
        }
        if (m_state.destination == Destination::Skip)
            return Error::None;

        // A fallback character of \uN may be a control word.
        if (m_skip > 0 && (m_state.destination == Destination::Text ||
                           m_state.destination == Destination::FontTable)) {
            --m_skip;
            return Error::None;
        }

        if (word == "fonttbl") {
            flush();
            m_state.destination = Destination::FontTable;
            return Error::None;
        }
        if (word == "colortbl") {
            flush();
            m_state.destination = Destination::ColourTable;
            // The first ';' with no components given then records kAutoColour as entry 0.
            m_colourComponents = {-1, -1, -1};
            return Error::None;
        }
        // Listed destinations, and unknown ones marked by \* at the start of a group, are dropped
        // together with their nested groups.
        if ((destinationPlace && ignorable) || isSkippedDestination(word)) {
            flush();
            m_state.destination = Destination::Skip;
            return Error::None;
        }

        switch (m_state.destination) {
        case Destination::FontTable:
            fontTableWord(word, hasParam, param);
            return Error::None;
        case Destination::ColourTable:
            colourTableWord(word, param);
            return Error::None;
        case Destination::Skip:
            return Error::None;
        case Destination::Text:
            break;
        }
        textWord(word, hasParam, param);
        return Error::None;
    }

    void textWord(std::string_view word, bool hasParam, int param) {
        CharFormat& f = m_state.format;
        // A toggle with no parameter or a nonzero one turns on; \b0 turns bold off.
        const bool on = !hasParam || param != 0;
        if (word == "u") {
            textUnit(char16_t(static_cast<std::uint16_t>(param)));
            // Armed only after the character is appended, so the character itself is never
            // dropped.
            m_skip = m_state.unicodeSkip;
        } else if (word == "uc") {
            m_state.unicodeSkip = std::clamp(param, 0, 16);
        } else if (word == "par" || word == "line" || word == "sect" || word == "page") {
            textUnit(u'\n');
        } else if (word == "tab" || word == "cell") {
            textUnit(u'\t');
        } else if (word == "emdash") {
            textUnit(u'\u2014');
        } else if (word == "endash") {
            textUnit(u'\u2013');
        } else if (word == "lquote") {
            textUnit(u'\u2018');
        } else if (word == "rquote") {
            textUnit(u'\u2019');
        } else if (word == "ldblquote") {
            textUnit(u'\u201C');
        } else if (word == "rdblquote") {
            textUnit(u'\u201D');
        } else if (word == "bullet") {
            textUnit(u'\u2022');
        } else {
            // Everything below changes the format of the text that follows.
            flush();
            // Resets every format field but keeps the \deff font instead of font 0.
            if (word == "plain") {
                f = CharFormat{};
                f.font = m_defaultFont;
            } else if (word == "b") {
                f.bold = on;
            } else if (word == "i") {
                f.italic = on;
            } else if (word == "ul" || word == "uld" || word == "uldash" || word == "uldb" ||
                       word == "ulth" || word == "ulw" || word == "ulwave") {
                f.underline = on;
            } else if (word == "ulnone") {
                f.underline = false;
            } else if (word == "cf") {
                // An index outside the table, negative ones included, gives kAutoColour.
                f.colour = param >= 0 && size_t(param) < m_colours.size() ? m_colours[size_t(param)]
                                                                          : kAutoColour;
            } else if (word == "f") {
                f.font = param;
            } else if (word == "fs") {
                // Zero or a negative size gives 24 half-points; larger values stop at 3200.
                f.halfPoints = param > 0 ? std::min(param, 3200) : 24;
            } else if (word == "deff") {
                m_defaultFont = param;
                f.font = param;
            } else if (word == "ansicpg") {
                if (param > 0)
                    m_ansiCodePage = param;
            }
        }
    }

    void fontTableWord(std::string_view word, bool hasParam, int param) {
        // Each \fN finishes any entry still open, so entries without a ';' are kept. Charset 1 is
        // the same value flush uses for fonts missing from the table.
        if (word == "f" && hasParam) {
            if (m_fontOpen)
                finishFont();
            m_font = Font{param, {}, 1};
            m_fontOpen = true;
        } else if (word == "fcharset") {
            m_font.charset = param;
        } else if (word == "u") {
            m_fontName += decodeFontBytes();
            m_fontName.push_back(char16_t(static_cast<std::uint16_t>(param)));
            m_skip = m_state.unicodeSkip;
        } else if (word == "uc") {
            m_state.unicodeSkip = std::clamp(param, 0, 16);
        }
    }

    void colourTableWord(std::string_view word, int param) {
        // A word with no parameter sets 0.
        const int value = std::clamp(param, 0, 255);
        if (word == "red")
            m_colourComponents[0] = value;
        else if (word == "green")
            m_colourComponents[1] = value;
        else if (word == "blue")
            m_colourComponents[2] = value;
    }

    void textByte(char c) {
        switch (m_state.destination) {
        case Destination::Text:
            if (m_skip > 0) {
                --m_skip;
                return;
            }
            // Bytes stay undecoded until flush because one character may span several bytes.
            m_pending += c;
            return;
        case Destination::FontTable:
            if (m_skip > 0) {
                --m_skip;
                return;
            }
            // A ';' ends the entry; bytes seen before any \fN are discarded.
            if (c == ';') {
                if (m_fontOpen)
                    finishFont();
            } else if (m_fontOpen) {
                m_fontBytes += c;
            }
            return;
        case Destination::ColourTable:
            if (c == ';') {
                const auto& [r, g, b] = m_colourComponents;
                // With no component given the entry is automatic. Otherwise a missing part counts
                // as 0 and the value is packed as BGR: \red255\green0\blue128 gives 0x8000FF.
                if (r < 0 && g < 0 && b < 0)
                    m_colours.push_back(kAutoColour);
                else
                    m_colours.push_back(std::uint32_t(std::max(r, 0)) |
                                        std::uint32_t(std::max(g, 0)) << 8 |
                                        std::uint32_t(std::max(b, 0)) << 16);
                m_colourComponents = {-1, -1, -1};
            }
            return;
        case Destination::Skip:
            return;
        }
    }

    void textUnit(char16_t unit) {
        // Units reached outside text, such as \~ in a font table, are dropped.
        if (m_state.destination != Destination::Text)
            return;
        if (m_skip > 0) {
            --m_skip;
            return;
        }
        // The pending bytes came first in the input, so they are appended before this unit.
        flush();
        const char16_t one[1] = {unit};
        m_doc.append(std::u16string_view(one, 1), m_state.format);
    }

    std::u16string decodeFontBytes() {
        // A name decodes by its own entry's charset, not by the current text font's.
        std::u16string name =
            m_decoder.decode(m_fontBytes, codePageOfCharset(m_font.charset, m_ansiCodePage));
        m_fontBytes.clear();
        return name;
    }

    void finishFont() {
        m_fontName += decodeFontBytes();
        // Names carry leading blanks after the control words of some writers.
        const auto first = m_fontName.find_first_not_of(u' ');
        // Only leading spaces are trimmed; a name of spaces alone becomes empty.
        m_font.name = first == std::u16string::npos ? std::u16string() : m_fontName.substr(first);
        m_fontName.clear();
        auto same = std::find_if(m_doc.fonts.begin(), m_doc.fonts.end(),
                                 [&](const Font& f) { return f.number == m_font.number; });
        // A later entry with the same number replaces the earlier one, so each number appears
        // once.
        if (same != m_doc.fonts.end())
            *same = m_font;
        else
            m_doc.fonts.push_back(m_font);
        m_fontOpen = false;
    }

    // Decodes the pending text bytes with the code page of the current font.
    void flush() {
        if (m_pending.empty())
            return;
        // Charset 1 applies when the current font number is not in the table.
        int charset = 1;
        for (const Font& font : m_doc.fonts) {
            if (font.number == m_state.format.font)
                charset = font.charset;
        }
        m_doc.append(m_decoder.decode(m_pending, codePageOfCharset(charset, m_ansiCodePage)),
                     m_state.format);
        m_pending.clear();
    }

    std::string_view m_in;
    size_t m_pos = 0;
    // Count of open groups: zero before the first '{' and again once the document group closes.
    int m_depth = 0;
    std::vector<GroupState> m_stack;
    GroupState m_state;
    // True from a '{' until the next control word, or control symbol other than \*.
    bool m_groupStart = false;
    bool m_ignorable = false;
    int m_skip = 0;

    Document m_doc;
    // Kept until \ansicpg gives a positive value.
    int m_ansiCodePage = 1252;
    int m_defaultFont = 0;
    // Colour entries in table order, indexed by \cf.
    std::vector<std::uint32_t> m_colours;
    // -1 marks a component not given for the entry being read.
    std::array<int, 3> m_colourComponents{-1, -1, -1};
    Font m_font;
    bool m_fontOpen = false;
    std::string m_fontBytes;
    std::u16string m_fontName;
    // Undecoded text bytes, all in m_state.format.
    std::string m_pending;
    CodePageDecoder m_decoder;
};

} // namespace

std::optional<Document> read(std::string_view bytes, Error* error) {
    return Parser(bytes).run(error);
}

} // namespace rtf
