#include "rtf/Rtf.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

namespace {

using rtf::CharFormat;
using rtf::Document;
using rtf::Error;

CharFormat coloured(std::uint32_t bgr, bool bold = false) {
    CharFormat f;
    f.colour = bgr;
    f.bold = bold;
    f.font = 1;
    return f;
}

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
    d.append(u"\n第二行 𠀀", CharFormat{}); // a character outside GBK
    return d;
}

} // namespace

TEST(Rtf, WritesGbkPairsUnderCodePage936AndReadsEveryFormatBack) {
    const Document d = example();
    const std::string written = rtf::write(d);
    EXPECT_EQ(written.rfind("{\\rtf1\\ansi\\ansicpg936", 0), 0u);
    EXPECT_NE(written.find("\\'ce\\'d2\\'c3\\'c7"), std::string::npos) << "我们 as GBK pairs";
    EXPECT_NE(written.find("\\u-10176?\\u-9216?"), std::string::npos) << "𠀀 as \\uN";
    EXPECT_NE(written.find("\\red255\\green0\\blue255;"), std::string::npos);

    Error error = Error::Unbalanced;
    const auto back = rtf::read(written, &error);
    ASSERT_TRUE(back);
    EXPECT_EQ(error, Error::None);
    EXPECT_EQ(back->plainText(), d.plainText());
    ASSERT_EQ(back->runs.size(), d.runs.size());
    for (size_t i = 0; i < d.runs.size(); ++i) {
        EXPECT_EQ(back->runs[i].text, d.runs[i].text) << i;
        EXPECT_TRUE(back->runs[i].format == d.runs[i].format) << i;
    }
    ASSERT_EQ(back->fonts.size(), 2u);
    EXPECT_EQ(back->fonts[1].name, u"楷体_GB2312");
}

TEST(Rtf, AnEmptyDocumentAndTrailingParagraphsRoundTrip) {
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
    for (const auto& c : cases) {
        Error error = Error::None;
        EXPECT_FALSE(rtf::read(c.input, &error)) << c.input;
        EXPECT_EQ(error, c.error) << c.input;
    }
}
