// The custom-word store through the engine, on a store of its own.
#include "Lexicon.h"
#include "RecordWalk.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace custlex {
namespace {

using Records = std::vector<std::pair<std::string, std::string>>;

// Each test gets a fresh temporary folder and an engine on it. The store lives under data/, and
// the code index path is never written in these tests.
class LexiconTest : public ::testing::Test {
protected:
    StorePaths paths() const {
        return StorePaths::forDataHome(dir.path() / "data", dir.path() / "JtAutoZIndex.dat");
    }
    std::filesystem::path file() const { return paths().customFile; }
    // An unreadable store shows up as one marker record, so comparing it with the expected records
    // fails visibly.
    Records stored() { return lexicon->listRecords().value_or(Records{{"?", "unreadable"}}); }
    // A fresh engine, as in a process that starts after this one's engine ended.
    void restart() {
        // The old engine is destroyed before the new one is built, so the two never exist at the
        // same time.
        lexicon.reset();
        lexicon = std::make_unique<Lexicon>(paths());
    }

    test::TempDir dir;
    // Declared after dir, so the folder exists before the engine is constructed from its paths.
    std::unique_ptr<Lexicon> lexicon = std::make_unique<Lexicon>(paths());
};

TEST_F(LexiconTest, FirstAddCreatesPrivateFolderFileAndRegion) {
    EXPECT_EQ(lexicon->addWord(u"12", u"中文"), 0);

    struct stat st {};
    ASSERT_EQ(::stat(file().parent_path().c_str(), &st), 0);
    // Only the permission bits are compared: the new folder must be private to the user.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    // The record replaced the initial end marker; the file carries the whole
    // region: the data plus 10240 spare bytes, in whole pages, as spaces.
    const std::string content = test::readAll(file());
    const std::string data = "12    " + test::gbk(u"中文") + "\r\n\r\n";
    // The size comes from the empty store's 4-byte end marker plus 10240 spare bytes, so the
    // region was sized before the first record went in. With 4096-byte pages, 10244 rounds up to
    // 12288.
    EXPECT_EQ(content.size(), SharedRegion::pageRounded(4 + 10240));
    EXPECT_EQ(content.substr(0, data.size()), data);
    // Everything after the records and the end marker, up to the end of the file, is spaces.
    EXPECT_EQ(content.find_first_not_of(' ', data.size()), std::string::npos);
    EXPECT_EQ(lexicon->wordExist(u"12", u"中文"), 1); // the region exists

    // A duplicate code and word returns 1 and leaves the file unchanged byte for byte.
    EXPECT_EQ(lexicon->addWord(u"12", u"中文"), 1);
    EXPECT_EQ(test::readAll(file()), content);
    // The same word under another code is a new record, listed after the first in stored order.
    EXPECT_EQ(lexicon->addWord(u"345", u"中文"), 0);
    EXPECT_EQ(stored(), (Records{{"12", test::gbk(u"中文")}, {"345", test::gbk(u"中文")}}));
}

TEST_F(LexiconTest, WordsAndCodesAsStored) {
    // The cases show the storage rules. Words keep at most 20 characters, so the 25-character word
    // is cut to 20. One trailing line end of any form is dropped. A code must be one to six
    // digits.
    const struct {
        std::u16string code;
        std::u16string word;
        std::int32_t result;
        std::string storedWord;
    } cases[] = {
        {u"12", u"一二三四五六七八九十一二三四五六七八九十甲乙丙丁戊", 0,
         test::gbk(u"一二三四五六七八九十一二三四五六七八九十")},
        {u"1", u"词\r\n", 0, test::gbk(u"词")},
        {u"2", u"词\r", 0, test::gbk(u"词")},
        {u"3", u"词\n", 0, test::gbk(u"词")},
        {u"4", u"词\n\n", -1, ""},   // one line end goes, the other stays: refused
        {u"5", u"词\r\n语", -1, ""}, // a line break inside would split the record
        {u"6", u"\r\n", -1, ""},
        {u"7", u"\n", -1, ""},
        {u"8", u"", -1, ""},
        {u"9", u"😀", -1, ""}, // no GBK form
        {u"1234567", u"词", -1, ""},
        {u"12a", u"词", -1, ""},
        {u"", u"词", -1, ""},
        {u"123456", u"ab", 0, "ab"},
    };
    // Each case runs on its own store, so a refusal can be checked against an untouched home.
    for (const auto& c : cases) {
        SCOPED_TRACE(test::gbk(c.code) + " " + c.storedWord);
        test::TempDir home;
        Lexicon fresh(StorePaths::forDataHome(home.path(), home.path() / "index"));
        EXPECT_EQ(fresh.addWord(c.code, c.word), c.result);
        const std::filesystem::path customFile = fresh.paths().customFile;
        if (c.result == 0) {
            EXPECT_EQ(fresh.listRecords(), (Records{{test::gbk(c.code), c.storedWord}}));
        } else {
            // Refused before anything was created.
            EXPECT_FALSE(std::filesystem::exists(customFile.parent_path()));
            // Returning -1 here shows that the refused add created no store.
            EXPECT_EQ(fresh.wordExist(u"1", u"词"), -1);
        }
    }
}

TEST_F(LexiconTest, ShortCodeIsPaddedAndReturnedAsStored) {
    ASSERT_EQ(lexicon->addWord(u"12", u"中文"), 0);
    ASSERT_EQ(lexicon->addWord(u"98765", u"中文"), 0);
    ASSERT_EQ(lexicon->addWord(u"3", u"其他"), 0);
    const std::string word = test::gbk(u"中文");
    EXPECT_EQ(lexicon->itemCount(word), 2);
    std::string codes(14, '#');
    // Each code is padded with spaces to six bytes and followed by a NUL, so two codes fill 14
    // bytes, in stored order.
    EXPECT_EQ(lexicon->itemCode(word, codes.data()), 2);
    EXPECT_EQ(codes, std::string("12    \0"
                                 "98765 \0",
                                 14));
    // A prefix of a stored word and the empty word both count 0, not -1, because the store exists.
    EXPECT_EQ(lexicon->itemCount(test::gbk(u"中")), 0);
    EXPECT_EQ(lexicon->itemCount(""), 0);
}

TEST_F(LexiconTest, ItemsWithExactAndShortBuffers) {
    for (const char16_t* word : {u"中文", u"ab", u"词语"}) {
        ASSERT_EQ(lexicon->addWord(u"1", word), 0);
    }
    // zdyItems lists only the words, each ended by CR LF, in stored order. zdyItemsSize is their
    // total: 6 + 4 + 6 = 16.
    const std::string expected = test::gbk(u"中文") + "\r\nab\r\n" + test::gbk(u"词语") + "\r\n";
    const std::int32_t size = lexicon->zdyItemsSize();
    ASSERT_EQ(size, static_cast<std::int32_t>(expected.size()));
    std::string buffer(expected.size(), '#');
    EXPECT_EQ(lexicon->zdyItems(buffer.data(), size), 3);
    EXPECT_EQ(buffer, expected);
    // A buffer one byte short of that size yields 0 items.
    EXPECT_EQ(lexicon->zdyItems(buffer.data(), size - 1), 0);
}

TEST_F(LexiconTest, DeleteTakesTheWordWholeAndKeepsTheEndMarker) {
    ASSERT_EQ(lexicon->addWord(u"12", u"词\r\n"), 0);
    // Adding dropped the CR LF, but deleteWord does not drop it, so the raw word does not match.
    EXPECT_EQ(lexicon->deleteWord(u"12", u"词\r\n"), -1); // stored without CR LF
    // The code must match as a whole: 1 does not select the record stored under 12.
    EXPECT_EQ(lexicon->deleteWord(u"1", u"词"), -1);
    EXPECT_EQ(lexicon->deleteWord(u"12", u""), -1);
    EXPECT_EQ(lexicon->deleteWord(u"", u"词"), -1);
    EXPECT_EQ(lexicon->deleteWord(u"12", u"词"), 0);
    EXPECT_EQ(lexicon->zdyItemsSize(), 0);
    // Deleting the last record leaves a size of 0, and the file still starts with the end marker.
    EXPECT_EQ(test::readAll(file()).substr(0, 4), "\r\n\r\n");

    // A later process loads the emptied store and can add to it again.
    restart();
    EXPECT_EQ(lexicon->addWord(u"7", u"新词"), 0);
    EXPECT_EQ(stored(), (Records{{"7", test::gbk(u"新词")}}));
}

TEST_F(LexiconTest, ModifyAndExistTakeTheWordAsAddWordStoresIt) {
    ASSERT_EQ(lexicon->addWord(u"12", u"词"), 0);
    ASSERT_EQ(lexicon->addWord(u"34", u"语"), 0);
    // wordExist drops a trailing line end as addWord does, unlike deleteWord above.
    EXPECT_EQ(lexicon->wordExist(u"12", u"词\r\n"), 1);
    EXPECT_EQ(lexicon->wordExist(u"12", u"语"), 0);
    // Empty or too-long inputs give 0 here, where modifyWord refuses the same kinds of input with
    // -1.
    EXPECT_EQ(lexicon->wordExist(u"", u"词"), 0);
    EXPECT_EQ(lexicon->wordExist(u"12", u""), 0);
    EXPECT_EQ(lexicon->wordExist(u"1234567", u"词"), 0);

    // modifyWord also drops the line end, and the record keeps its place, now under code 999.
    EXPECT_EQ(lexicon->modifyWord(u"12", u"词\n", u"999"), 0);
    EXPECT_EQ(lexicon->modifyWord(u"12", u"词", u"5"), -1); // no longer under 12
    EXPECT_EQ(lexicon->modifyWord(u"999", u"词", u""), -1);
    EXPECT_EQ(lexicon->modifyWord(u"999", u"词", u"1234567"), -1);
    EXPECT_EQ(lexicon->modifyWord(u"999", u"", u"5"), -1);
    EXPECT_EQ(stored(), (Records{{"999", test::gbk(u"词")}, {"34", test::gbk(u"语")}}));

    // The file was rewritten along with the region.
    restart();
    EXPECT_EQ(stored(), (Records{{"999", test::gbk(u"词")}, {"34", test::gbk(u"语")}}));
}

TEST_F(LexiconTest, WithoutRegionOnlyTheReadersWork) {
    // With a file but no region, the readers answer from the file. wordExist, deleteWord and
    // modifyWord return -1 and leave the file unchanged.
    std::filesystem::create_directories(file().parent_path());
    test::writeAll(file(), "12    ab\r\n3     cd\r\n\r\n");
    EXPECT_EQ(lexicon->wordExist(u"12", u"ab"), -1);
    EXPECT_EQ(lexicon->deleteWord(u"12", u"ab"), -1);
    EXPECT_EQ(lexicon->modifyWord(u"12", u"ab", u"4"), -1);
    // 8 bytes: "ab" and "cd", each followed by CR LF.
    EXPECT_EQ(lexicon->zdyItemsSize(), 8); // read from the file
    EXPECT_EQ(lexicon->itemCount("cd"), 1);
    EXPECT_EQ(test::readAll(file()), "12    ab\r\n3     cd\r\n\r\n");

    // Once attach succeeds, the same calls work on the same content.
    ASSERT_TRUE(lexicon->attach());
    EXPECT_EQ(lexicon->wordExist(u"12", u"ab"), 1);
    EXPECT_EQ(lexicon->deleteWord(u"12", u"ab"), 0);
}

TEST_F(LexiconTest, NoStoreAtAll) {
    // With neither file nor region, every call returns -1 and no folder is created.
    EXPECT_EQ(lexicon->zdyItemsSize(), -1);
    char buffer[8];
    EXPECT_EQ(lexicon->zdyItems(buffer, 8), -1);
    EXPECT_EQ(lexicon->itemCount("ab"), -1);
    EXPECT_EQ(lexicon->itemCode("ab", buffer), -1);
    EXPECT_EQ(lexicon->wordExist(u"1", u"ab"), -1);
    EXPECT_FALSE(std::filesystem::exists(file().parent_path()));
}

TEST_F(LexiconTest, DamagedFilesAreRefusedUntouched) {
    // A 6-byte code, a 60-byte word and CR LF make one 68-byte line.
    const std::string longRecord = "1     " + std::string(60, 'x') + "\r\n";
    const std::string damaged[] = {
        "12    ab\r\n",           // no end marker
        longRecord + "\r\n",      // a record longer than AddWord's walk allows
        "12    ab\r\n12\r\n\r\n", // a line too short for a code and a word
        "",                       // empty file
    };
    for (const auto& content : damaged) {
        SCOPED_TRACE(content);
        test::TempDir home;
        Lexicon fresh(StorePaths::forDataHome(home.path(), home.path() / "index"));
        std::filesystem::create_directories(fresh.paths().customFile.parent_path());
        test::writeAll(fresh.paths().customFile, content);
        // addWord refuses every damaged store and leaves its bytes exactly as they were.
        EXPECT_EQ(fresh.addWord(u"9", u"新"), -1);
        EXPECT_EQ(test::readAll(fresh.paths().customFile), content);
    }
}

} // namespace
} // namespace custlex
