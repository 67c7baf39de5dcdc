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

} // namespace
} // namespace wordseg
