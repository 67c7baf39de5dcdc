/*
 * Tests rtf::write against exact fragments of its output, and rtf::read against hand-written
 * input, a rich-edit fixture and each refusal code. Most cases check that a write followed by a
 * read gives back the same text, formats and font names.
 */
#include "rtf/Rtf.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

namespace {

using rtf::CharFormat;
using rtf::Document;
using rtf::Error;

// Every example run uses font 1, so runs differ only by colour, bold and the marked run's extras.
CharFormat coloured(std::uint32_t bgr, bool bold = false) {
    CharFormat f;
    f.colour = bgr;
    f.bold = bold;
    f.font = 1;
    return f;
}

// A missing fixture reads as an empty string, which the fixture test rejects before parsing.
std::string readFixture(const char* name) {
    std::ifstream in(std::string(RTF_FIXTURE_DIR) + "/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

Document example() {
    Document d;
    d.fonts = {{0, u"宋体", 134}, {1, u"楷体_GB2312", 134}};
    d.append(u"我们", coloured(0x000000));
    d.append(u"是", coloured(0xFF0000, true));
    d.append(u"学生", coloured(0x000000));
    d.append(u"。", coloured(0xFF00FF));
    CharFormat marked = coloured(0x00FF00);
    marked.italic = true;
    marked.underline = true;
    marked.halfPoints = 32;
    d.append(u"A{b}\\c\t", marked);
    // This run has the default format and font 0, so its fallbacks come from the first font's code
    // page.
    d.append(u"\n第二行 𠀀", CharFormat{}); // a character outside GBK
    return d;
}

} // namespace

TEST(Rtf, WritesUnicodeWithGbkFallbacksAndReadsEveryFormatBack) {
    const Document d = example();
    const std::string written = rtf::write(d);
    // An rfind at position 0 checks only that the output starts with this header.
    EXPECT_EQ(written.rfind("{\\rtf1\\ansi\\ansicpg936", 0), 0u);
    EXPECT_NE(written.find("{\\f1\\fnil\\fcharset134 \\'bf\\'ac\\'cc\\'e5_GB2312;}"),
              std::string::npos)
        << "a font name in its own code page";
    EXPECT_NE(written.find("\\uc2\\u25105\\'ce\\'d2\\u20204\\'c3\\'c7"), std::string::npos)
        << "我们 as \\uN, each with its two GBK bytes for readers without Unicode";
    EXPECT_NE(written.find("\\uc1\\u-10176?\\u-9216?"), std::string::npos)
        << "𠀀, outside GBK, as \\uN with a question mark";
    // 0xFF00FF is packed as BGR, so red and blue are both 255.
    EXPECT_NE(written.find("\\red255\\green0\\blue255;"), std::string::npos);

    // Starts at a failure value to show that read stores None on success.
    Error error = Error::Unbalanced;
    const auto back = rtf::read(written, &error);
    ASSERT_TRUE(back);
    EXPECT_EQ(error, Error::None);
    EXPECT_EQ(back->plainText(), d.plainText());
    // A matching run count means the reader split the text exactly where the formats change.
    ASSERT_EQ(back->runs.size(), d.runs.size());
    for (size_t i = 0; i < d.runs.size(); ++i) {
        EXPECT_EQ(back->runs[i].text, d.runs[i].text) << i;
        EXPECT_TRUE(back->runs[i].format == d.runs[i].format) << i;
    }
    ASSERT_EQ(back->fonts.size(), 2u);
    EXPECT_EQ(back->fonts[1].name, u"楷体_GB2312");
}

// Text keeps its characters through a read and a write whatever character
// set its font has: the text goes out as Unicode, and a fallback is in the
// code page of the font the text is in.
TEST(Rtf, TextInAnyFontsCharacterSetRoundTrips) {
    struct Case {
        const char* input;
        std::u16string text;
        const char* fallback; // in what the writer writes
    };
    const Case cases[] = {
        {"{\\rtf1\\ansi{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}}\\f0 \\u20013?\\u25991?\\par}",
         u"中文", "\\u20013?\\u25991?"},
        {"{\\rtf1\\ansi{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}}\\f0 caf\\'e9\\par}", u"café",
         "caf\\u233\\'e9"},
        {"{\\rtf1\\ansi{\\fonttbl{\\f0\\fnil\\fcharset204 Arial;}}\\f0 \\'cc\\'e8\\'f0\\par}",
         u"Мир", "\\u1052\\'cc"},
        {"{\\rtf1\\ansi\\ansicpg936{\\fonttbl{\\f0\\fnil\\fcharset134 \\'cb\\'ce\\'cc\\'e5;}}\\f0 "
         "\\'d6\\'d0\\par}",
         u"中", "\\uc2\\u20013\\'d6\\'d0"},
    };
    for (const Case& c : cases) {
        const auto first = rtf::read(c.input);
        ASSERT_TRUE(first) << c.input;
        EXPECT_EQ(first->plainText(), c.text) << c.input;
        const std::string written = rtf::write(*first);
        EXPECT_NE(written.find(c.fallback), std::string::npos) << written;
        const auto again = rtf::read(written);
        ASSERT_TRUE(again) << written;
        EXPECT_EQ(again->plainText(), c.text) << written;
        // The font count, name and charset must survive as well as the text.
        ASSERT_EQ(again->fonts.size(), first->fonts.size());
        EXPECT_EQ(again->fonts[0].name, first->fonts[0].name);
        EXPECT_EQ(again->fonts[0].charset, first->fonts[0].charset);
    }
}

// A \uN in a font name is followed by its fallback, which is not part of the
// name; a name with the characters that end an entry survives a write.
TEST(Rtf, FontNamesSkipFallbacksAndKeepEveryCharacter) {
    const auto d = rtf::read("{\\rtf1\\ansi{\\fonttbl{\\f0\\fnil\\fcharset0 \\u23435?\\u20307?;}"
                             "{\\f1\\fnil\\fcharset0 \\uc2\\u23435\\'cb\\'ce X;}}\\f0 a\\par}");
    ASSERT_TRUE(d);
    ASSERT_EQ(d->fonts.size(), 2u);
    EXPECT_EQ(d->fonts[0].name, u"宋体");
    EXPECT_EQ(d->fonts[1].name, u"宋 X");
    Document odd;
    // Names holding ';', braces and a backslash, or characters missing from their code page, must
    // come back unchanged.
    odd.fonts = {{0, u"a;b{c}\\d", 0}, {1, u"Ω宋", 0}};
    odd.append(u"x", CharFormat{});
    const auto back = rtf::read(rtf::write(odd));
    ASSERT_TRUE(back);
    ASSERT_EQ(back->fonts.size(), 2u);
    EXPECT_EQ(back->fonts[0].name, odd.fonts[0].name);
    EXPECT_EQ(back->fonts[1].name, odd.fonts[1].name);
}

TEST(Rtf, AnEmptyDocumentAndTrailingParagraphsRoundTrip) {
    // The empty case writes a document with no runs. The writer's closing \par is the only mark
    // the reader drops, so "一\n\n" keeps both of its own.
    for (const std::u16string text : {u"", u"\n", u"一\n\n", u"\n二"}) {
        Document d;
        d.append(text, CharFormat{});
        const auto back = rtf::read(rtf::write(d));
        ASSERT_TRUE(back);
        EXPECT_EQ(back->plainText(), text);
    }
}

// Written by hand from the RTF format description in the shape the Windows
// rich-edit control writes: a GBK font name, a colour table starting with the
// default entry, \lang2052, \'hh pairs, \uN? for a character outside GBK, a
// \*\generator destination, and a NUL after the last brace.
TEST(Rtf, ReadsWhatTheRichEditControlWrites) {
    const std::string bytes = readFixture("richedit.rtf");
    ASSERT_FALSE(bytes.empty());
    const auto d = rtf::read(bytes);
    ASSERT_TRUE(d);
    // The final paragraph mark is stripped, so the text ends without '\n'.
    EXPECT_EQ(d->plainText(), u"我们是学生。abc\U000204E7\n第二段");
    ASSERT_GE(d->fonts.size(), 3u);
    EXPECT_EQ(d->fonts[0].name, u"宋体");
    EXPECT_EQ(d->fonts[1].name, u"楷体_GB2312");
    EXPECT_EQ(d->fonts[2].name, u"Arial");

    struct Expected {
        std::u16string text;
        std::uint32_t colour;
        bool bold, italic, underline;
        int font;
    };
    const Expected expected[] = {
        {u"我们", rtf::kAutoColour, false, false, false, 1},
        {u"是", 0xFF0000, true, false, false, 1},
        {u"学生", 0x000000, false, false, false, 1},
        {u"。", 0xFF00FF, false, false, false, 1},
        {u"abc", 0xFFFF00, false, false, false, 2},
        {u"\U000204E7\n", rtf::kAutoColour, false, false, false, 1},
        {u"第二段", rtf::kAutoColour, false, true, true, 1},
    };
    ASSERT_EQ(d->runs.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        const auto& run = d->runs[i];
        EXPECT_EQ(run.text, expected[i].text) << i;
        EXPECT_EQ(run.format.colour, expected[i].colour) << i;
        EXPECT_EQ(run.format.bold, expected[i].bold) << i;
        EXPECT_EQ(run.format.italic, expected[i].italic) << i;
        EXPECT_EQ(run.format.underline, expected[i].underline) << i;
        EXPECT_EQ(run.format.font, expected[i].font) << i;
        EXPECT_EQ(run.format.halfPoints, 28) << i;
    }
}

TEST(Rtf, SkipsDestinationsAndFallbacksAndReadsEscapes) {
    const std::string input =
        "{\\rtf1\\ansi\\ansicpg936{\\info{\\title \\'b1\\'ea}}{\\*\\unknown x{y}}"
        "{\\stylesheet{\\s1 Heading;}}\\uc2 a\\u27721\\'ba\\'bab\\{\\}\\\\\\tab c"
        "{\\pict\\bin3 {}x}d}";
    const auto d = rtf::read(input);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->plainText(), u"a汉b{}\\\tcd");
}

TEST(Rtf, RefusesMalformedInput) {
    // After "{\rtf1" adds one more brace, 300 nested braces reach the depth limit before the input
    // runs out.
    const std::string deep(300, '{');
    const struct {
        std::string input;
        Error error;
    } cases[] = {
        {"", Error::NotRtf},
        {"hello", Error::NotRtf},
        {"{\\rtf1 abc", Error::Truncated},
        {"{\\rtf1 {abc}", Error::Truncated},
        {"{\\rtf1 {abc}}}", Error::Unbalanced},
        {"{\\rtf1 abc} more", Error::Unbalanced},
        {"{\\rtf1 abc\\", Error::Truncated},
        {"{\\rtf1 abc\\'4", Error::Truncated},
        {"{\\rtf1 a\\'zz}", Error::Malformed},
        {"{\\rtf1 a\\bin99 x}", Error::Truncated},
        {"{\\rtf1 a\\abcdefghijabcdefghijabcdefghijabcdefghij b}", Error::Malformed},
        {std::string("{\\rtf1 a\0b}", 11), Error::Binary},
        {"{\\rtf1 a\x01\x02\x03}", Error::Binary},
        {"{\\rtf1" + deep, Error::TooDeep},
    };
    // Each case must return no document and report exactly the listed code.
    for (const auto& c : cases) {
        Error error = Error::None;
        EXPECT_FALSE(rtf::read(c.input, &error)) << c.input;
        EXPECT_EQ(error, c.error) << c.input;
    }
}
