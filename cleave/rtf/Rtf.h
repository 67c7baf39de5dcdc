#pragma once

// A small Rich Text Format writer and reader for the features the segmentation
// examples use: a font table, a colour table, colour, bold, italic, underline,
// font and size per character, paragraphs, text as bytes of its font's code
// page (\'hh) or as Unicode (\uN with a fallback). Plain C++ without Qt, so the
// reader can be fuzzed on its own.
//
// The reader also reads what other writers produce (the Windows rich-edit
// control, word processors): unknown control words are ignored, ignorable and
// non-text destinations (\*, \info, \stylesheet, \pict, headers ...) are
// skipped. Malformed input is refused with an error, never read half-way.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rtf {

// No colour given: the reader's default (\cf0, or no \cf at all).
inline constexpr std::uint32_t kAutoColour = 0xFFFFFFFFu;

struct CharFormat {
    std::uint32_t colour = kAutoColour; // 0x00BBGGRR
    bool bold = false;
    bool italic = false;
    bool underline = false;
    int font = 0;        // a font number of the document's font table
    int halfPoints = 24; // size in half-points (\fs)

    bool operator==(const CharFormat&) const = default;
};

struct Font {
    int number = 0;
    std::u16string name;
    int charset = 134; // \fcharset: 134 is the simplified-Chinese (GBK) set
};

// Text with the same format; a '\n' in the text ends a paragraph.
struct Run {
    std::u16string text;
    CharFormat format;
};

struct Document {
    std::vector<Font> fonts;
    std::vector<Run> runs;

    std::u16string plainText() const;
    // Appends text, merging it into the last run when the format is the same.
    void append(std::u16string_view text, const CharFormat& format);
};

enum class Error {
    None,
    NotRtf,     // does not start with {\rtf
    Unbalanced, // a closing brace without its opening brace
    Truncated,  // the input ends inside a group or a control sequence
    Binary,     // NUL or other control bytes: not a text file
    Malformed,  // a broken control sequence (\'x, an over-long control word)
    TooDeep,    // groups nested deeper than any real document
    TooLarge,   // larger than any example file
};

// Writes the document under \ansicpg936. Every character outside ASCII is
// written as \uN (surrogate pairs as two), followed by its bytes in the code
// page of its run's font (GBK for the Chinese character set 134) for readers
// that do not know \uN, or by "?" when that code page lacks it. Text is read
// back by its font's character set, so it survives a read and a write
// whatever fonts it comes in.
std::string write(const Document& document);

// Reads an RTF file. nullopt with *error set when the input is malformed.
std::optional<Document> read(std::string_view bytes, Error* error = nullptr);

// The limits the reader enforces.
inline constexpr std::size_t kMaxInputBytes = 32u * 1024u * 1024u;
inline constexpr int kMaxDepth = 256;

} // namespace rtf
