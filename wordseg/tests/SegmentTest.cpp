// Sentence to tag string, through the engine, over small dictionaries built per case.
#include "Engine.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

namespace wordseg {
namespace {

using test::gbk;

using Words = std::vector<std::pair<std::string, std::int32_t>>;
using Ambiguities = std::vector<std::pair<std::string, std::uint16_t>>;

// Builds the three dictionary files in memory and loads them without touching disk. A load failure
// is only recorded with ADD_FAILURE and the engine is still returned, so the row also fails on its
// tag check. Custom words are given in UTF-8 and converted, because the engine takes GBK.
Engine makeEngine(const Words& words, const Ambiguities& ambiguities = {},
                  const std::vector<std::string>& custom = {}) {
    const auto d = test::makeDict(words, ambiguities);
    Engine engine;
    std::string error;
    if (!engine.loadFromBytes(d.number, d.data, d.ambiguity, &error)) {
        ADD_FAILURE() << error;
    }
    std::vector<std::string> gbkCustom;
    for (const std::string& w : custom) {
        gbkCustom.push_back(gbk(w));
    }
    engine.setCustomWords(gbkCustom);
    return engine;
}

// Concatenates n copies, e.g. repeat("0011", 2) is "00110011"; n of zero or less gives an empty
// string.
std::string repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) {
        out += s;
    }
    return out;
}

// One table row: the dictionary, ambiguity records and custom words to build, the text, and the
// expected tag string with one tag per character.
struct Case {
    const char* name;
    Words words;
    Ambiguities ambiguities;
    std::vector<std::string> custom;
    std::string text; // UTF-8 unless raw
    std::string tags;
    // Set for rows holding malformed GBK, which gbk() cannot produce from UTF-8, so the bytes go
    // to the engine unchanged.
    bool raw = false; // text is GBK bytes already
};

// Lets gtest name a failing parameter by its row name instead of dumping its bytes.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

class SegmentTable : public ::testing::TestWithParam<Case> {};

TEST_P(SegmentTable, GivesTheTagString) {
    const Case& c = GetParam();
    Engine engine = makeEngine(c.words, c.ambiguities, c.custom);
    const std::string text = c.raw ? c.text : gbk(c.text);
    EXPECT_EQ(engine.segment(text), c.tags) << c.name;
}

// Four characters whose lexicon split is 甲|乙丙|丁, and one whose only word is 甲乙丙.
const Words kFourChars{{"乙丙", 100000}, {"甲乙", 0}, {"丙丁", 0}};
const Words kThreeWord{{"甲乙丙", 1000}};

// As the rows show, words alternate tags 0 and 1, symbols get 2 and ASCII letters and digits get
// 4. "我们是学生，Go!" gives 00|1|00|2|4|4|2. The alternation goes on across a symbol: 你好!你好 gives
// 00|2|11.
const Case kCases[] = {
    {"words, symbol, letters",
     {{"我们", 100}, {"学生", 100}},
     {},
     {},
     "我们是学生，Go!",
     "001002442"},
    {"alternation continues across a symbol", {{"你好", 100}}, {}, {}, "你好!你好", "00211"},
    {"full-width symbol splits the run", {{"你好", 100}}, {}, {}, "你好，你好", "00211"},
    {"empty text", {}, {}, {}, "", ""},
    {"ASCII only", {}, {}, {}, "Go 2 it!", "44242442"},
    {"adjacent one-character words differ", {}, {}, {}, "甲乙", "01"},
    {"lexicon split without ambiguities", kFourChars, {}, {}, "甲乙丙丁", "0110"},
    {"mask 0x000C: two two-character words",
     kFourChars,
     {{"甲乙丙丁", 0x000C}},
     {},
     "甲乙丙丁",
     "0011"},
    {"mask 0x000F: one word beats the lexicon's parts",
     kFourChars,
     {{"甲乙丙丁", 0x000F}},
     {},
     "甲乙丙丁",
     "0000"},
    {"three-character word", kThreeWord, {}, {}, "甲乙丙丁", "0001"},
    {"mask 0x000A: four one-character words",
     kThreeWord,
     {{"甲乙丙丁", 0x000A}},
     {},
     "甲乙丙丁",
     "0101"},
    {"ambiguity string inside a longer run",
     kFourChars,
     {{"甲乙丙丁", 0x000F}},
     {},
     "子甲乙丙丁丑",
     "011110"},
    {"mask 0 is not applied", kFourChars, {{"甲乙丙丁", 0}}, {}, "甲乙丙丁", "0110"},
    {"mask wider than its string is not applied",
     kFourChars,
     {{"甲乙丙丁", 0x001F}},
     {},
     "甲乙丙丁",
     "0110"},
    {"one-character ambiguity string", kFourChars, {{"甲", 0x0001}}, {}, "甲乙丙丁", "0110"},
    {"exact tie keeps the earlier relaxation", {{"甲乙", 0}, {"乙丙", 0}}, {}, {}, "甲乙丙", "011"},
    {"custom word not in the lexicon", {}, {}, {"子丑寅"}, "子丑寅卯", "0001"},
    {"run of 200 characters: the carry rejoins a cut word",
     {{"你好", 100}},
     {},
     {},
     repeat("你好", 100),
     repeat("0011", 50)},
    {"word straddling the 199th character",
     {{"你好", 100}},
     {},
     {},
     repeat("乙", 198) + "你好",
     repeat("01", 99) + "00"},
    {"run of exactly 199 characters",
     {{"你好", 100}},
     {},
     {},
     repeat("你好", 99) + "你",
     repeat("0011", 49) + "00" + "1"},
    {"run of 190 characters before punctuation",
     {{"你好", 100}},
     {},
     {},
     repeat("你好", 95) + "。",
     repeat("0011", 47) + "00" + "2"},
    {"run of 181 characters before punctuation",
     {{"你好", 100}},
     {},
     {},
     repeat("你好", 90) + "你。",
     repeat("0011", 45) + "0" + "2"},
    {"lead byte as the last byte", {{"你好", 100}}, {}, {}, gbk("你好") + "\xC4", "001", true},
    {"full-width lead as the last byte", {}, {}, {}, gbk("你") + "\xA1", "02", true},
    {"byte 0x80 as a lead byte",
     {{"你好", 100}},
     {},
     {},
     "\x80"
     "A" +
         gbk("你好"),
     "011",
     true},
    {"invalid trail byte", {}, {}, {}, "\xB0\x20" + gbk("你"), "01", true},
};

// Runs GivesTheTagString once for each row of kCases.
INSTANTIATE_TEST_SUITE_P(Sentences, SegmentTable, ::testing::ValuesIn(kCases));

// 甲乙丙 ends on tag 0, yet the next text still starts at 0, so no alternation state survives between
// segment calls.
TEST(Segment, DigitRestartsAtZeroOnEveryText) {
    Engine engine = makeEngine({});
    EXPECT_EQ(engine.segment(gbk("甲乙丙")), "010");
    EXPECT_EQ(engine.segment(gbk("甲")), "0");
    EXPECT_EQ(engine.segment(gbk("甲")), "0");
}

TEST(Segment, MergesAdjacentWordsIntoLexiconWords) {
    // 的 carries a function-character weight, so the path takes 的|确 over the zero-weight
    // word 的确; the merge pass then joins them because 的确 is a lexicon word.
    Engine engine = makeEngine({{"的确", 0}});
    EXPECT_EQ(engine.segment(gbk("的确")), "00");
    // With no lexicon word 的确 there is nothing to merge, so the two characters stay two words, 0
    // and 1.
    EXPECT_EQ(makeEngine({}).segment(gbk("的确")), "01");
}

TEST(Segment, ManyForcedWordsDoNotOverflowTheTotal) {
    // 60 forced two-character words in one chunk: the candidate total passes 2^31.
    Engine engine = makeEngine(kFourChars, {{"甲乙丙丁", 0x000C}});
    // 30 repeats make 120 characters and 60 forced words.
    const std::string text = repeat("甲乙丙丁", 30);
    EXPECT_EQ(engine.segment(gbk(text)), repeat("0011", 30));
}

// 700 repeats of seven characters make 4900 tags, far beyond the 199-character runs probed in the
// table. Each repeat tags as 你好 00, 好你 11, the comma 2, a and b 4, so the first two repeats read
// 0011244 twice.
TEST(Segment, TextOfAnyLengthGetsOneTagPerCharacter) {
    Engine engine = makeEngine({{"你好", 100}, {"好你", 100}});
    const std::string text = gbk(repeat("你好好你，ab", 700));
    const std::string tags = engine.segment(text);
    ASSERT_EQ(tags.size(), 700U * 7);
    EXPECT_EQ(tags.substr(0, 14), "00112440011244");
}

} // namespace
} // namespace wordseg
