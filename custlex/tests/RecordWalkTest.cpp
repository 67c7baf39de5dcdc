// The walks over the record format, on byte strings.
#include "RecordWalk.h"
#include "WordIndex.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace custlex::records {
namespace {

// Resizes the store to the given size, filling the new bytes with spaces, so a case can stand for
// a fixed-size buffer whose bytes past the data are spaces; a store already longer would be cut to
// size.
std::string padded(std::string store, std::size_t size) {
    store.resize(size, ' ');
    return store;
}

// Collects each record's word in the order the walk meets it; the callback always returns true, so
// the walk goes on until it stops by itself. The reason it stopped is written through stop, which
// must not be null.
std::vector<std::string> wordsOf(std::string_view store, std::size_t limit, WalkStop* stop) {
    std::vector<std::string> words;
    *stop = walk(store, limit, [&](const Record& record) {
                words.emplace_back(record.word);
                return true;
            }).stop;
    return words;
}

// One row of the walk table: the bytes to walk, the limit handed to the walk, the words expected
// before it stops and the expected reason for stopping.
struct WalkCase {
    const char* name;
    std::string store;
    std::size_t limit;
    std::vector<std::string> words;
    WalkStop stop;
};

TEST(RecordWalkTest, WalksStopAtTheEndMarkerOrTheFirstBrokenRecord) {
    const std::string longWord(60, 'x');    // CR LF at offset 66 from the record start
    const std::string tooLongWord(94, 'x'); // CR LF at offset 100
    // A record is a 6-byte code field, a word and CR LF, so "12    ab\r\n" is 10 bytes; an empty
    // line ends the data. In "two records" the walk reads "ab" and "cd", then meets the empty line
    // and stops with EndMarker. "file without spaces" shows that nothing needs to follow the
    // marker. Going by the case names, a CR LF at offset 66 passes under kReadLimit but not under
    // kAppendLimit, and one at offset 100 fails under kReadLimit. The words already read are still
    // reported when the walk stops on a broken record.
    const std::vector<WalkCase> cases{
        {"two records",
         padded("12    ab\r\n345   cd\r\n\r\n", 64),
         kReadLimit,
         {"ab", "cd"},
         WalkStop::EndMarker},
        {"empty store", padded("\r\n\r\n", 64), kReadLimit, {}, WalkStop::EndMarker},
        {"file without spaces",
         "1     a\r\n2     b\r\n\r\n",
         kReadLimit,
         {"a", "b"},
         WalkStop::EndMarker},
        {"record within 99",
         padded("1     " + longWord + "\r\n\r\n", 200),
         kReadLimit,
         {longWord},
         WalkStop::EndMarker},
        {"same record past 49",
         padded("1     a\r\n1     " + longWord + "\r\n\r\n", 200),
         kAppendLimit,
         {"a"},
         WalkStop::Damaged},
        {"record past 99",
         padded("1     a\r\n1     " + tooLongWord + "\r\n\r\n", 300),
         kReadLimit,
         {"a"},
         WalkStop::Damaged},
        {"line shorter than a code and a word",
         padded("1     a\r\n12\r\n\r\n", 64),
         kReadLimit,
         {"a"},
         WalkStop::Damaged},
        {"code field only", padded("123456\r\n\r\n", 64), kReadLimit, {}, WalkStop::Damaged},
        {"no end marker before the tail",
         padded("1     a\r\n", 12),
         kReadLimit,
         {"a"},
         WalkStop::RegionTail},
        {"no CR LF at all", std::string(50, 'z'), kReadLimit, {}, WalkStop::Damaged},
        {"tiny", "1", kReadLimit, {}, WalkStop::RegionTail},
        {"empty", "", kReadLimit, {}, WalkStop::RegionTail},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WalkStop stop{};
        // Words and stop reason are checked apart, so a walk that finds the right words but gives
        // the wrong reason still fails.
        EXPECT_EQ(wordsOf(c.store, c.limit, &stop), c.words);
        EXPECT_EQ(stop, c.stop);
    }
}

TEST(RecordWalkTest, FindRecordComparesWholeRecordsOnly) {
    // "123456cd" appears inside the first record's word; it is not a record.
    const std::string store = padded("111111ab123456cd\r\n2     cd\r\n\r\n", 64);
    // The bytes "123456cd" sit inside the first record's word "ab123456cd", so matching has to
    // start at a record boundary.
    EXPECT_FALSE(findRecord(store, "123456", "cd"));
    // The first record's code matches, but its word is "ab123456cd", not "ab": the word must match
    // in full.
    EXPECT_FALSE(findRecord(store, "111111", "ab"));
    const auto found = findRecord(store, "2     ", "cd");
    ASSERT_TRUE(found);
    // The first record takes 6 + 10 + 2 = 18 bytes, so the second starts at offset 18 and takes 6
    // + 2 + 2 = 10.
    EXPECT_EQ(found->offset, 18u);
    EXPECT_EQ(found->size(), 10u);
}

TEST(RecordWalkTest, ItemsAndCodes) {
    const std::string store = padded("12    ab\r\n345   cd\r\n7     ab\r\n\r\n", 64);
    // Three words of 2 bytes, each followed by CR LF: 3 × 4 = 12 bytes.
    EXPECT_EQ(itemsSize(store), 12);
    std::string buffer(12, '#');
    EXPECT_EQ(copyItems(store, buffer.data(), 12), 3);
    EXPECT_EQ(buffer, "ab\r\ncd\r\nab\r\n");
    // One byte short of the 12 the items need, so the copy returns 0 items.
    EXPECT_EQ(copyItems(store, buffer.data(), 11), 0);
    EXPECT_EQ(countItems(store, "ab"), 2);
    // Words are matched whole, so "a" counts none of the "ab" records.
    EXPECT_EQ(countItems(store, "a"), 0);
    std::string codes(14, '#');
    EXPECT_EQ(copyItemCodes(store, "ab", codes.data()), 2);
    // Each code is copied as its 6-byte padded field plus a NUL, 7 bytes each; two codes for "ab"
    // fill all 14 bytes, in stored order.
    EXPECT_EQ(codes, std::string("12    \0"
                                 "7     \0",
                                 14));
}

// The index answers GetItemCount and GetItemCode as the walk does: the same
// records (up to where the walk stops), a word's codes in stored order, and
// no match for a prefix or an extension of a word.
TEST(RecordWalkTest, WordIndexAgreesWithTheWalk) {
    // The stores cover: a word with several codes among prefixes and extensions of it; a broken
    // record between two "ab" records; data that runs into the tail without a marker; a record
    // after the marker; an empty store; and no bytes at all.
    const std::string stores[] = {
        padded("12    ab\r\n3     b\r\n7     ab\r\n1     abc\r\n9     a\r\n45    ab\r\n\r\n", 96),
        padded("1     ab\r\n1     " + std::string(94, 'x') + "\r\n2     ab\r\n\r\n", 300),
        padded("1     ab\r\n2     ab\r\n", 26), // runs into the region's tail
        "1     ab\r\n\r\n3     ab\r\n",         // a record after the end marker
        padded("\r\n\r\n", 16),
        "",
    };
    for (const std::string& store : stores) {
        SCOPED_TRACE(store);
        const WordIndex index(store);
        for (const std::string_view word : {"ab", "a", "abc", "b", "x", ""}) {
            SCOPED_TRACE(word);
            EXPECT_EQ(static_cast<std::int32_t>(index.count(store, word)), countItems(store, word));
            // Room for 8 codes of 7 bytes; after the copy the string is cut to 7 bytes per code
            // actually copied.
            std::string walked(7 * 8, '#');
            walked.resize(7 * static_cast<std::size_t>(copyItemCodes(store, word, walked.data())));
            std::string indexed;
            index.forEachCode(store, word,
                              [&](std::string_view code) { indexed.append(code).push_back('\0'); });
            EXPECT_EQ(indexed, walked);
        }
    }
}

TEST(RecordWalkTest, DataLengthEndsAfterTheFirstEmptyLine) {
    // The length runs up to and including the CR LF of the first empty line; the spaces after it
    // are not counted.
    EXPECT_EQ(dataLength("\r\n\r\n    "), 4u);
    // "1     a\r\n" is 9 bytes and the empty line adds 2, making 11; what follows it is not
    // counted.
    EXPECT_EQ(dataLength("1     a\r\n\r\n  \r\n\r\n"), 11u);
    // Without an empty line there is no length at all, even when the records themselves are whole.
    EXPECT_FALSE(dataLength("1     a\r\n"));
    EXPECT_FALSE(dataLength(""));
}

TEST(RecordWalkTest, AppendGoesAtTheEndMarkerAndAsksForRoom) {
    std::string store = padded("\r\n\r\n", 32);
    const auto plan = planAppend(store, "12    ", "ab");
    // In an empty store the record goes at offset 0, where the end marker was; it needs its own 10
    // bytes, kTailBytes and one byte more.
    ASSERT_EQ(plan.outcome, AppendPlan::Append);
    EXPECT_EQ(plan.offset, 0u);
    EXPECT_EQ(plan.requiredSize, 10u + kTailBytes + 1);
    appendRecord(store, plan, "12    ", "ab");
    EXPECT_EQ(store, padded("12    ab\r\n\r\n", 32));
    // The same code and word again is reported as a duplicate, not appended a second time.
    EXPECT_EQ(planAppend(store, "12    ", "ab").outcome, AppendPlan::Duplicate);

    const std::string damaged = padded("1     " + std::string(60, 'x') + "\r\n\r\n", 200);
    // The 60-byte word puts CR LF at offset 66, which the append walk treats as damaged, so
    // nothing can be appended to this store.
    EXPECT_EQ(planAppend(damaged, "2     ", "y").outcome, AppendPlan::Damaged);
}

TEST(RecordWalkTest, RemovingTheLastRecordKeepsTheEndMarker) {
    std::string store = padded("12    ab\r\n345   cd\r\n\r\n", 32);
    removeRecord(store, *findRecord(store, "12    ", "ab"));
    // The records after the removed one move up, and the buffer keeps its size with the freed
    // bytes filled in.
    EXPECT_EQ(store, padded("345   cd\r\n\r\n", 32));
    removeRecord(store, *findRecord(store, "345   ", "cd"));
    // Once the last record is gone, the end marker is left at the very start, so the empty store
    // still has 4 bytes of data.
    EXPECT_EQ(store, padded("\r\n\r\n", 32));
    EXPECT_EQ(dataLength(store), 4u);
}

TEST(RecordWalkTest, CodeFieldIsSpacePadded) {
    // Codes shorter than 6 characters are padded on the right with spaces; longer ones give no
    // field.
    EXPECT_EQ(codeField("12"), "12    ");
    EXPECT_EQ(codeField("123456"), "123456");
    EXPECT_FALSE(codeField("1234567"));
}

} // namespace
} // namespace custlex::records
