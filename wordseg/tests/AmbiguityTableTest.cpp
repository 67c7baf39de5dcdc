// Every entry of our ambiguity list must earn its place: with the shipped lexicon and without
// the table the lattice splits the string differently, with the table it gives the listed split.
#include "Engine.h"
#include "TestSupport.h"
#include "wordseg_test_paths.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace wordseg {
namespace {

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(AmbiguityTable, EveryEntryCorrectsTheLattice) {
    const std::string dir = WORDSEG_DICT_DIR "/";
    Engine with;
    Engine without;
    std::string error;
    ASSERT_TRUE(with.load(dir, &error)) << error;
    ASSERT_TRUE(without.loadFromBytes(readAll(dir + "newnumber.dat"), readAll(dir + "newdata.dat"),
                                      "", &error))
        << error;
    std::ifstream source(WORDSEG_AMBIGUITY_SOURCE);
    ASSERT_TRUE(source);
    std::string line;
    int entries = 0;
    while (std::getline(source, line)) {
        line = line.substr(0, line.find('#'));
        std::istringstream words(line);
        std::string word;
        std::string text;
        std::string expected;
        char digit = '0';
        while (words >> word) {
            const std::string g = test::gbk(word);
            text += g;
            expected.append(g.size() / 2, digit);
            digit = digit == '0' ? '1' : '0';
        }
        if (text.empty()) {
            continue;
        }
        ++entries;
        EXPECT_EQ(with.segment(text), expected) << line;
        EXPECT_NE(without.segment(text), expected) << line << ": the lattice already splits it so";
    }
    EXPECT_GT(entries, 0);
}

// The shipped dictionary leaves out the rare words that take a function word from the word beside
// it (rule D of the generator), and keeps the words that only look alike.
TEST(ShippedDictionary, FunctionWordsStayApartFromTheWordBeside) {
    Engine engine;
    std::string error;
    ASSERT_TRUE(engine.load(WORDSEG_DICT_DIR "/", &error)) << error;
    suite::Iconv toUtf8(suite::kUtf8, suite::kGbk);
    const struct {
        const char* text;
        const char* words;
    } cases[] = {
        {"他在手机上看新闻", "他 在 手机 上 看 新闻"},
        {"地上铺着一层雪", "地上 铺 着 一 层 雪"},
        {"他们牵着手走了", "他们 牵 着 手 走 了"},
        {"她举着手回答问题", "她 举 着 手 回答 问题"},
        {"他马上就来", "他 马上 就 来"},
        {"关键在于人", "关键 在于 人"},
        {"他很着急", "他 很 着急"},
    };
    for (const auto& c : cases) {
        const std::string text = test::gbk(c.text);
        std::string words;
        for (const std::string& w : wordsFromTags(text, engine.segment(text))) {
            words += (words.empty() ? "" : " ") + *toUtf8.convert(w);
        }
        EXPECT_EQ(words, c.words) << c.text;
    }
}

} // namespace
} // namespace wordseg
