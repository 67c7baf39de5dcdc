// The shared iconv owner: exact conversions, refusals and lossy conversions.
#include <suite/Iconv.h>

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace {

const std::string kZhongWenUtf8 = "\xE4\xB8\xAD\xE6\x96\x87"; // 中文
const std::string kZhongWenGbk = "\xD6\xD0\xCE\xC4";
const std::string kEmojiUtf8 = "\xF0\x9F\x98\x80"; // U+1F600, not in GBK
const std::string kEuroSignUtf8 = "\xE2\x82\xAC";  // U+20AC, one GBK byte 0x80

TEST(IconvTest, ConvertsWholeTextsOrRefuses) {
    suite::Iconv toGbk(suite::kGbk, suite::kUtf8);
    ASSERT_TRUE(toGbk.valid());
    const struct {
        std::string input;
        std::optional<std::string> output;
    } cases[] = {
        {"", std::string()},
        {"ab 12", std::string("ab 12")},
        {kZhongWenUtf8 + "x", kZhongWenGbk + "x"},
        {std::string(5000, 'a') + kZhongWenUtf8, std::string(5000, 'a') + kZhongWenGbk},
        {"a" + kEmojiUtf8, std::nullopt},           // no GBK form
        {"a\xFF", std::nullopt},                    // not UTF-8
        {kZhongWenUtf8.substr(0, 2), std::nullopt}, // a cut character
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input.substr(0, 20));
        EXPECT_EQ(toGbk.convert(c.input), c.output);
    }
    // A failure leaves no state behind for the next text.
    EXPECT_EQ(toGbk.convert(kZhongWenUtf8), kZhongWenGbk);
}

TEST(IconvTest, LossyReplacesEachCharacterThatHasNoForm) {
    suite::Iconv toGbk(suite::kGbk, suite::kUtf8);
    EXPECT_EQ(toGbk.convertLossy(kEmojiUtf8 + kZhongWenUtf8 + kEmojiUtf8 + kEmojiUtf8 + "a"),
              "?" + kZhongWenGbk + "??a");
    EXPECT_EQ(toGbk.convertLossy("\xFF\xFE" + kZhongWenUtf8), "??" + kZhongWenGbk);
    EXPECT_EQ(toGbk.convertLossy(kZhongWenUtf8.substr(0, 2)), "?");
    // Any other input is replaced byte by byte.
    suite::Iconv fromGbk(suite::kUtf8, suite::kGbk);
    EXPECT_EQ(fromGbk.convertLossy(kZhongWenGbk + "\xFF" + "b", "#"), kZhongWenUtf8 + "#b");
    EXPECT_EQ(fromGbk.convertLossy("\x80"), kEuroSignUtf8);
    // Left out, or replaced by a character of a wider target.
    EXPECT_EQ(toGbk.convertLossy(kEmojiUtf8 + "a" + kEmojiUtf8, ""), "a");
    suite::Iconv toUtf16(suite::kUtf16, suite::kGbk);
    EXPECT_EQ(suite::utf16FromBytes(
                  toUtf16.convertLossy("a\xFF" + kZhongWenGbk, suite::utf16Bytes(u"\uFFFD"))),
              std::u16string(u"a\uFFFD中文"));
}

TEST(IconvTest, Utf16RoundTripInNativeOrder) {
    suite::Iconv toUtf16(suite::kUtf16, suite::kGbk);
    suite::Iconv toGbk(suite::kGbk, suite::kUtf16);
    const auto bytes = toUtf16.convert(kZhongWenGbk + "a");
    ASSERT_TRUE(bytes);
    EXPECT_EQ(suite::utf16FromBytes(*bytes), std::u16string(u"中文a"));
    EXPECT_EQ(toGbk.convert(suite::utf16Bytes(u"中文a")), kZhongWenGbk + "a");
    EXPECT_EQ(toGbk.convert(suite::utf16Bytes(u"\xD800")), std::nullopt); // lone surrogate
    EXPECT_EQ(suite::utf16FromBytes("abc"), std::nullopt);
}

TEST(IconvTest, OwnershipMovesAndUnknownEncodingsAreInvalid) {
    suite::Iconv unknown("NO-SUCH-ENCODING", suite::kUtf8);
    EXPECT_FALSE(unknown);
    EXPECT_EQ(unknown.convert("a"), std::nullopt);
    EXPECT_EQ(unknown.convertLossy("a"), "");

    suite::Iconv first(suite::kGbk, suite::kUtf8);
    suite::Iconv second = std::move(first);
    EXPECT_FALSE(first); // NOLINT(bugprone-use-after-move): the moved-from state is defined
    EXPECT_EQ(second.convert(kZhongWenUtf8), kZhongWenGbk);
    first = std::move(second);
    EXPECT_EQ(first.convert(kZhongWenUtf8), kZhongWenGbk);
    EXPECT_FALSE(second); // NOLINT(bugprone-use-after-move)
}

} // namespace
