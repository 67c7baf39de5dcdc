// The automatic word code: Convert and ConvertA over a small code index.
#include "Lexicon.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace custlex {
namespace {

class ConvertTest : public ::testing::Test {
protected:
    void SetUp() override { test::writeCodeIndex(indexFile(), test::sampleCodes()); }

    std::filesystem::path indexFile() const { return dir.path() / "share" / "JtAutoZIndex.dat"; }

    // Convert with a writable copy of the word; returns the code or the result.
    std::u16string convert(std::u16string word, std::int32_t capacity = 7,
                           std::int32_t* result = nullptr) {
        std::array<char16_t, 16> code{};
        code.fill(u'#');
        const std::int32_t r = lexicon.convert(word.data(), code.data(), capacity);
        if (result) {
            *result = r;
        }
        return r > 0 ? std::u16string(code.data()) : std::u16string();
    }

    test::TempDir dir;
    Lexicon lexicon{StorePaths::forDataHome(dir.path(), dir.path() / "share" / "JtAutoZIndex.dat")};
};

TEST_F(ConvertTest, WordCodeRule) {
    const struct {
        std::u16string word;
        std::u16string code;
    } cases[] = {
        {u"一", u"1234"},           {u"六", u"12"}, // groups of 15 are no digits
        {u"一二", u"123567"},       {u"一六", u"12312"},
        {u"一二三", u"125690"},     {u"一二三四", u"125934"},
        {u"一二三四五", u"125937"}, {u"一二三四五一二", u"125937"}, // only five characters count
        {u"一二七四", u"123567"}, // stops at the first character without a code
    };
    for (const auto& c : cases) {
        std::int32_t result = 0;
        EXPECT_EQ(convert(c.word, 7, &result), c.code);
        EXPECT_EQ(result, static_cast<std::int32_t>(c.code.size()));
    }
}

TEST_F(ConvertTest, Failures) {
    std::int32_t result = 0;
    convert(u"七一", 7, &result);
    EXPECT_EQ(result, -1); // first character without a code
    convert(u"一二", 6, &result);
    EXPECT_EQ(result, -1); // six digits leave no room for the terminator
    convert(u"一", 4, &result);
    EXPECT_EQ(result, -1);
    convert(u"一", 0, &result);
    EXPECT_EQ(result, -1);
    convert(u"", 7, &result);
    EXPECT_EQ(result, -1);
    convert(u"\r\n一", 7, &result);
    EXPECT_EQ(result, -1); // empty once cut at the CR LF
}

TEST_F(ConvertTest, CutAtTheFirstLineEndIsWrittenBack) {
    std::u16string word = u"一二\r\n三";
    std::array<char16_t, 8> code{};
    EXPECT_EQ(lexicon.convert(word.data(), code.data(), 8), 6);
    EXPECT_EQ(std::u16string(code.data()), u"123567");
    EXPECT_EQ(std::u16string(word.c_str()), u"一二");
}

TEST_F(ConvertTest, MissingOrShortIndexFailsAndIsRetried) {
    std::filesystem::remove(indexFile());
    std::int32_t result = 0;
    convert(u"一", 7, &result);
    EXPECT_EQ(result, -1);
    test::writeAll(indexFile(), std::string(1000, '\x12'));
    convert(u"一", 7, &result);
    EXPECT_EQ(result, -1);
    test::writeCodeIndex(indexFile(), test::sampleCodes());
    EXPECT_EQ(convert(u"一", 7, &result), u"1234");
}

TEST_F(ConvertTest, ConvertAOnGbkWords) {
    char code[8] = {};
    EXPECT_EQ(lexicon.convertA(test::gbk(u"一二三").c_str(), code, 8), 6);
    EXPECT_STREQ(code, "125690");
    EXPECT_EQ(lexicon.convertA(test::gbk(u"一二三").c_str(), code, 6), -1); // no room for NUL
    EXPECT_EQ(lexicon.convertA(test::gbk(u"七").c_str(), code, 8), -1);
    EXPECT_EQ(lexicon.convertA("\xB5", code, 8), -1); // a cut GBK pair

    std::u16string word(49, u'一');
    EXPECT_EQ(lexicon.convertA(test::gbk(word).c_str(), code, 8), 6);
    word += u'一'; // 50 characters leave no room for the terminator
    EXPECT_EQ(lexicon.convertA(test::gbk(word).c_str(), code, 8), -1);
}

} // namespace
} // namespace custlex
