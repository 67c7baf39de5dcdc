// The dictionary readers, the three lookups, and dictionary files that change or are not files.
#include "Lexicon.h"
#include "Engine.h"
#include "TestSupport.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

namespace wordseg {
namespace {

using test::gbk;
using test::makeDict;
using test::putInt32;

class LexiconLookup : public ::testing::Test {
protected:
    void SetUp() override {
        const auto d = makeDict({{"中国", 5}, {"中国人", 7}, {"中间", 3}, {"国家", 9}, {"人", 1}});
        std::string error;
        ASSERT_TRUE(lex.loadFromBytes(d.number, d.data, d.ambiguity, &error)) << error;
    }
    Lexicon lex;
};

TEST_F(LexiconLookup, FindsWordsWithTheirWeights) {
    LookupState state;
    const std::string key = gbk("中国人");
    const int pos = lex.findMainWord(key, state);
    ASSERT_EQ(pos, 1);
    EXPECT_FALSE(state.noGroup);
    EXPECT_EQ(lex.groupWeight(key, pos), 7);
    EXPECT_EQ(lex.groupWord(key, pos), key);
    // One-character words are found as well.
    EXPECT_EQ(lex.findMainWord(gbk("人"), state), 0);
}

TEST_F(LexiconLookup, NearestEntryOfMissingKeys) {
    struct Case {
        const char* key;
        int nearest;
    };
    // 中华 sorts between 中国人 and 中间; 中啊 before every word of the group; 中转 after all.
    for (const Case& c : {Case{"中华", 1}, Case{"中啊", -1}, Case{"中转", 2}, Case{"中国家", 0}}) {
        LookupState state;
        state.nearest = 42;
        EXPECT_EQ(lex.findMainWord(gbk(c.key), state), -1) << c.key;
        EXPECT_FALSE(state.noGroup) << c.key;
        EXPECT_EQ(state.nearest, c.nearest) << c.key;
    }
}

TEST_F(LexiconLookup, KeyWithoutGroupLeavesNearestEntryAlone) {
    for (const std::string& key :
         {gbk("乙丙"), std::string("\x80\x41\xB0\xA1", 4), std::string("\x81\x30", 2)}) {
        LookupState state;
        state.nearest = 42;
        EXPECT_EQ(lex.findMainWord(key, state), -1);
        EXPECT_TRUE(state.noGroup);
        EXPECT_EQ(state.nearest, 42);
    }
}

TEST_F(LexiconLookup, CustomWordsAreSortedAndSearched) {
    lex.setCustomWords({gbk("子丑"), "", gbk("甲乙"), std::string(60, '\xB0')});
    ASSERT_EQ(lex.customWords().size(), 3U);                  // the empty word is skipped
    EXPECT_EQ(lex.customWords()[0], std::string(50, '\xB0')); // cut to 50 bytes
    LookupState state;
    EXPECT_GE(lex.findCustomWord(gbk("甲乙"), state), 0);
    EXPECT_EQ(lex.findCustomWord(gbk("甲丙"), state), -1);
    EXPECT_EQ(state.nearest, 0);
    EXPECT_EQ(lex.findCustomWord(std::string("\x81\x40", 2), state), -1);
    EXPECT_EQ(state.nearest, -1);
}

TEST(LexiconAmbiguity, SixteenCharacterStringWithoutNulIsComparedAsAllItsBytes) {
    const std::string sixteen = gbk("一二三四五六七八九十甲乙丙丁戊己");
    ASSERT_EQ(sixteen.size(), 32U);
    const auto d =
        makeDict({{"一二", 1}}, {{"一二三四五六七八九十甲乙丙丁戊己", 0xFFFF}, {"一二三", 7}});
    Lexicon lex;
    std::string error;
    ASSERT_TRUE(lex.loadFromBytes(d.number, d.data, d.ambiguity, &error)) << error;
    ASSERT_EQ(lex.ambiguities().size(), 2U);
    LookupState state;
    const int found = lex.findAmbiguity(sixteen, state);
    ASSERT_GE(found, 0);
    EXPECT_EQ(lex.ambiguities()[static_cast<std::size_t>(found)].text.size(), 32U);
    EXPECT_EQ(lex.ambiguities()[static_cast<std::size_t>(found)].mask, 0xFFFF);
    EXPECT_EQ(lex.findAmbiguity(sixteen + "x", state), -1);
    EXPECT_EQ(state.nearest, found);
}

TEST(LexiconLoad, RefusesBrokenFiles) {
    const auto good = makeDict({{"中国", 5}, {"国家", 9}});
    std::string many;
    for (int i = 0; i < 23940; ++i) {
        putInt32(&many, 0);
    }
    std::string descending;
    for (std::int32_t v : {1, 0, 2}) {
        putInt32(&descending, v);
    }
    std::string outOfRange;
    for (std::int32_t v : {0, 5, 2}) {
        putInt32(&outOfRange, v);
    }
    std::string mixedGroup; // one group holding 中国 and 国家
    for (std::int32_t v : {0, 2}) {
        putInt32(&mixedGroup, v);
    }
    std::string negativeTotal;
    putInt32(&negativeTotal, -1);
    std::string oddWord = good.data;
    oddWord[2] = 'x'; // "中x" + NUL: three bytes
    oddWord[3] = '\0';
    std::string negativeWeight = good.data;
    negativeWeight[55] = '\x80';
    struct Case {
        const char* what;
        std::string number;
        std::string data;
    };
    const Case cases[] = {
        {"empty group table", "", good.data},
        {"group table of 6 bytes", good.number.substr(0, 6), good.data},
        {"23,940 values", many, good.data},
        {"descending group starts", descending, good.data},
        {"group start past the total", outOfRange, good.data},
        {"negative total", negativeTotal, good.data},
        {"word of odd length", good.number, oddWord},
        {"negative weight", good.number, negativeWeight},
        {"group of two first characters", mixedGroup, good.data},
    };
    for (const Case& c : cases) {
        Lexicon lex;
        std::string error;
        EXPECT_FALSE(lex.loadFromBytes(c.number, c.data, "", &error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
}

TEST(LexiconLoad, ShortDataFileClipsTheGroups) {
    // Records in file order: 国家 (group 国), then 中国 and 中间 (group 中).
    const auto d = makeDict({{"中国", 5}, {"中间", 3}, {"国家", 9}});
    Lexicon lex;
    std::string error;
    // One whole record and part of the second: only 国家 was read.
    ASSERT_TRUE(lex.loadFromBytes(d.number, d.data.substr(0, 56 + 30), "", &error)) << error;
    EXPECT_EQ(lex.wordCount(), 1U);
    LookupState state;
    EXPECT_EQ(lex.findMainWord(gbk("国家"), state), 0);
    EXPECT_EQ(lex.findMainWord(gbk("中国"), state), -1);
    EXPECT_TRUE(state.noGroup); // the group of 中 is empty now and has no index entry
}

TEST(LexiconLoad, WordEndsAtItsNulOrAfterFiftyBytes) {
    // Words of 1 to 26 characters, each in a field whose bytes after the NUL are not zero;
    // a field of 26 characters has no NUL at all and its word is cut to 50 bytes.
    const std::string ka = gbk("啊");
    for (std::size_t chars = 1; chars <= 26; ++chars) {
        std::string field(52, '\xFF');
        for (std::size_t c = 0; c < chars; ++c) {
            field.replace(2 * c, 2, ka);
        }
        if (chars < 26) {
            field[2 * chars] = '\0';
        }
        std::string number;
        putInt32(&number, 0);
        putInt32(&number, 1);
        putInt32(&field, 7);
        Lexicon lex;
        std::string error;
        ASSERT_TRUE(lex.loadFromBytes(number, field, "", &error)) << chars << ": " << error;
        EXPECT_EQ(lex.word(0).size(), std::min<std::size_t>(2 * chars, 50)) << chars;
        EXPECT_EQ(lex.weight(0), 7) << chars;
    }
}

TEST(LexiconLoad, AmbiguityTableShorterThanItsCountKeepsWhatIsThere) {
    auto d = makeDict({{"中国", 5}}, {{"甲乙", 3}, {"丙丁", 3}});
    d.ambiguity.resize(4 + 34 + 10);
    Lexicon lex;
    std::string error;
    ASSERT_TRUE(lex.loadFromBytes(d.number, d.data, d.ambiguity, &error)) << error;
    EXPECT_EQ(lex.ambiguities().size(), 1U);
    ASSERT_TRUE(lex.loadFromBytes(d.number, d.data, "\xFF\xFF\xFF\xFF", &error)) << error;
    EXPECT_TRUE(lex.ambiguities().empty()); // a negative count: no records
}

TEST(LexiconLoad, DirectoryNeedsBothLexiconFilesButNotTheAmbiguityTable) {
    const auto d = makeDict({{"中国", 5}}, {{"甲乙", 3}});
    test::DictDir dir(d);
    Lexicon lex;
    std::string error;
    EXPECT_TRUE(lex.loadDirectory(dir.path(), &error)) << error;
    EXPECT_EQ(lex.ambiguities().size(), 1U);
    dir.remove("qiyi_qx.dat");
    EXPECT_TRUE(lex.loadDirectory(dir.path(), &error)) << error;
    EXPECT_TRUE(lex.ambiguities().empty());
    dir.remove("newdata.dat");
    EXPECT_FALSE(lex.loadDirectory(dir.path(), &error));
}

} // namespace
} // namespace wordseg

// Dictionary files on disk that change or are not what they seem. Each case runs in a child
// process: the faults it guards against kill the process (SIGBUS) or block it for ever.
namespace wordseg {
namespace {

std::string dictPath;
std::string cutFile;

void truncateToHalf(const std::string& path) {
    if (path == dictPath + cutFile) {
        const auto size = std::filesystem::file_size(path);
        std::filesystem::resize_file(path, size / 2);
    }
}

TEST(LexiconFiles, AmbiguityFileCutAfterLoadingLeavesTheTablesIntact) {
    const auto d = makeDict({{"乙丙", 100000}, {"甲乙", 0}, {"丙丁", 0}}, {{"甲乙丙丁", 0x000F}});
    test::DictDir dir(d);
    EXPECT_EXIT(
        {
            Engine engine;
            std::string error;
            if (!engine.load(dir.path(), &error)) {
                std::exit(2);
            }
            // The records of the ambiguity table must not point into the file.
            std::filesystem::resize_file(dir.path() + "qiyi_qx.dat", 0);
            std::exit(engine.segment(gbk("甲乙丙丁")) == "0000" ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(LexiconFiles, FileCutWhileItIsReadGivesAnError) {
    // One group of 3,000 words (甲 and one more character, GBK bytes in lexicon order), so
    // that "newdata.dat" is read in more than one block.
    test::DictFiles d;
    putInt32(&d.number, 0);
    putInt32(&d.number, 3000);
    for (int i = 0; i < 3000; ++i) {
        std::string field(52, '\0');
        const std::string first = gbk("甲");
        field[0] = first[0];
        field[1] = first[1];
        field[2] = static_cast<char>(0xB0 + i / 94);
        field[3] = static_cast<char>(0xA1 + i % 94);
        d.data += field;
        putInt32(&d.data, i);
    }
    d.ambiguity = makeDict({{"中国", 1}}, {{"甲乙", 3}, {"丙丁", 3}}).ambiguity;
    for (const char* name : {"newnumber.dat", "newdata.dat", "qiyi_qx.dat"}) {
        test::DictDir dir(d);
        Lexicon lex;
        std::string error;
        ASSERT_TRUE(lex.loadDirectory(dir.path(), &error)) << error;
        dictPath = dir.path();
        cutFile = name;
        Lexicon::setReadHookForTesting(&truncateToHalf);
        EXPECT_FALSE(lex.loadDirectory(dir.path(), &error)) << name;
        Lexicon::setReadHookForTesting(nullptr);
        EXPECT_NE(error.find("在读取过程中被改动了"), std::string::npos) << name << error;
    }
}

TEST(LexiconFiles, FifoOrFolderInPlaceOfAFileIsRefusedWithoutBlocking) {
    const auto d = makeDict({{"中国", 5}}, {{"甲乙", 3}});
    for (const char* name : {"newnumber.dat", "newdata.dat", "qiyi_qx.dat"}) {
        for (const bool fifo : {true, false}) {
            test::DictDir dir(d);
            const std::string path = dir.path() + name;
            dir.remove(name);
            ASSERT_EQ(fifo ? ::mkfifo(path.c_str(), 0600) : ::mkdir(path.c_str(), 0700), 0);
            // Opening a FIFO that nobody writes to would block: the alarm ends such a child.
            EXPECT_EXIT(
                {
                    ::alarm(10);
                    Lexicon lex;
                    std::string error;
                    const bool loaded = lex.loadDirectory(dir.path(), &error);
                    std::exit(!loaded && error.find("不是普通文件") != std::string::npos ? 0 : 1);
                },
                ::testing::ExitedWithCode(0), "")
                << name << (fifo ? " as a FIFO" : " as a folder");
        }
    }
}

} // namespace
} // namespace wordseg
