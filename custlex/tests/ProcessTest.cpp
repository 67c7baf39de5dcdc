// The store shared between processes: concurrent writers, a region left by a
// killed process, and a region that runs full.
#include "Lexicon.h"
#include "RecordWalk.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace custlex {
namespace {

using Records = std::vector<std::pair<std::string, std::string>>;

std::set<std::string> wordsIn(std::string_view store) {
    std::set<std::string> words;
    records::walk(store, records::kReadLimit, [&](const records::Record& record) {
        words.emplace(record.word);
        return true;
    });
    return words;
}

std::set<std::string> wordsOf(const Records& list) {
    std::set<std::string> words;
    for (const auto& [code, word] : list) {
        words.insert(word);
    }
    return words;
}

// Waits for a child and returns its exit status (or -signal).
int waitFor(pid_t pid) {
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid) {
        return -1000;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
}

class ProcessTest : public ::testing::Test {
protected:
    StorePaths paths() const {
        return StorePaths::forDataHome(dir.path(), dir.path() / "JtAutoZIndex.dat");
    }
    test::TempDir dir;
};

TEST_F(ProcessTest, TwoProcessesAddingAtOnceLoseNothing) {
    constexpr int kWordsEach = 500;
    Lexicon parent(paths());
    ASSERT_TRUE(parent.attach()); // keeps the region alive after the children end

    int gate[2];
    ASSERT_EQ(::pipe(gate), 0);
    std::vector<pid_t> children;
    for (const char16_t prefix : {u'甲', u'乙'}) {
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(gate[1]);
            char go = 0;
            const bool started = ::read(gate[0], &go, 1) == 0; // released when the parent closes
            int failures = started ? 0 : 1;
            {
                Lexicon child(paths());
                for (int i = 0; i < kWordsEach; ++i) {
                    std::u16string word(1, prefix);
                    for (const char c : std::to_string(i)) {
                        word.push_back(static_cast<char16_t>(c));
                    }
                    failures += child.addWord(u"1", word) == 0 ? 0 : 1;
                }
            }
            ::_exit(failures > 100 ? 100 : failures);
        }
        children.push_back(pid);
    }
    ::close(gate[0]);
    ::close(gate[1]); // both children start now
    for (const pid_t pid : children) {
        EXPECT_EQ(waitFor(pid), 0);
    }

    const auto inRegion = parent.listRecords();
    ASSERT_TRUE(inRegion);
    EXPECT_EQ(inRegion->size(), 2u * kWordsEach);
    EXPECT_EQ(wordsOf(*inRegion).size(), 2u * kWordsEach);
    EXPECT_EQ(wordsIn(test::readAll(paths().customFile)), wordsOf(*inRegion));
}

TEST_F(ProcessTest, RegionOfAKilledProcessIsRebuiltFromTheFile) {
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        Lexicon child(paths());
        const bool added = child.addWord(u"1", u"甲") == 0;
        ::kill(::getpid(), added ? SIGKILL : SIGTERM); // dies holding the region
        ::_exit(1);
    }
    ASSERT_EQ(waitFor(pid), -SIGKILL);

    // The dead process's region is still there; spoil it to see it is not used.
    const int fd = ::shm_open(paths().regionName.c_str(), O_RDWR, 0);
    ASSERT_GE(fd, 0);
    const std::string bogus = "999999" + test::gbk(u"假") + "\r\n\r\n";
    ASSERT_EQ(::pwrite(fd, bogus.data(), bogus.size(), 0), static_cast<ssize_t>(bogus.size()));
    ::close(fd);

    Lexicon lexicon(paths());
    EXPECT_EQ(lexicon.wordExist(u"1", u"甲"), -1);     // no live region
    EXPECT_EQ(lexicon.itemCount(test::gbk(u"甲")), 1); // read from the file
    EXPECT_EQ(lexicon.addWord(u"2", u"乙"), 0);
    EXPECT_EQ(lexicon.listRecords(), (Records{{"1", test::gbk(u"甲")}, {"2", test::gbk(u"乙")}}));
    EXPECT_EQ(lexicon.wordExist(u"999999", u"假"), 0);
}

TEST_F(ProcessTest, HeldRegionIsSeenByOtherProcesses) {
    Lexicon holder(paths());
    ASSERT_EQ(holder.addWord(u"1", u"甲"), 0);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // A process of its own: region-only calls find the live region.
        Lexicon other(paths());
        const bool ok = other.wordExist(u"1", u"甲") == 1 && other.deleteWord(u"1", u"甲") == 0;
        ::_exit(ok ? 0 : 1);
    }
    EXPECT_EQ(waitFor(pid), 0);
    EXPECT_EQ(holder.wordExist(u"1", u"甲"), 0);
}

// This process keeps a reading of the store between calls; a change made by
// another process must show in its next lookup. Modifying a code keeps the
// store's size, so only the stamps or the content can tell; a process that
// writes the region in place leaves the file as it was. With the store's times
// set into the past the reading is settled and the stamps alone must show the
// change; a store just written is compared by content.
TEST_F(ProcessTest, LookupsSeeWhatAnotherProcessChanged) {
    const struct {
        const char* name;
        bool region; // a live region (held by another object of this process), or the file only
        bool settled;
    } cases[] = {
        {"file, settled", false, true},
        {"file, just written", false, false},
        {"region, settled", true, true},
        {"region, just written", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir home;
        const StorePaths store = StorePaths::forDataHome(home.path(), home.path() / "index");
        std::optional<Lexicon> holder;
        if (c.region) {
            holder.emplace(store);
            ASSERT_EQ(holder->addWord(u"1", u"甲"), 0);
        } else {
            std::filesystem::create_directories(store.customFile.parent_path());
            test::writeAll(store.customFile, "1     " + test::gbk(u"甲") + "\r\n\r\n");
        }
        const auto settle = [&] {
            if (!c.settled) {
                return;
            }
            const timespec past[2] = {{1000000000, 0}, {1000000000, 0}};
            ASSERT_EQ(::utimensat(AT_FDCWD, store.customFile.c_str(), past, 0), 0);
            if (c.region) {
                const int fd = ::shm_open(store.regionName.c_str(), O_RDWR, 0);
                ASSERT_GE(fd, 0);
                EXPECT_EQ(::futimens(fd, past), 0);
                ::close(fd);
            }
        };
        const auto inChild = [](const std::function<bool()>& change) {
            const pid_t pid = ::fork();
            if (pid == 0) {
                ::_exit(change() ? 0 : 1);
            }
            return pid > 0 && waitFor(pid) == 0;
        };
        Lexicon reader(store); // never holds the region
        const std::string word = test::gbk(u"甲");
        char codes[7 * 4] = {};
        settle();
        ASSERT_EQ(reader.itemCode(word, codes), 1);
        EXPECT_STREQ(codes, "1     ");

        ASSERT_TRUE(inChild([&] {
            Lexicon other(store);
            return other.attach() && other.modifyWord(u"1", u"甲", u"2") == 0;
        }));
        EXPECT_EQ(reader.itemCode(word, codes), 1);
        EXPECT_STREQ(codes, "2     ");

        ASSERT_TRUE(inChild([&] { return Lexicon(store).addWord(u"3", u"甲") == 0; }));
        EXPECT_EQ(reader.itemCount(word), 2);
        EXPECT_EQ(reader.itemCodes(word), (std::vector<std::string>{"2     ", "3     "}));

        if (c.region) {
            settle();
            EXPECT_EQ(reader.itemCount(word), 2);
            ASSERT_TRUE(inChild([&] {
                const int fd = ::shm_open(store.regionName.c_str(), O_RDWR, 0);
                return fd >= 0 && ::pwrite(fd, "4", 1, 0) == 1;
            }));
            EXPECT_EQ(reader.itemCodes(word), (std::vector<std::string>{"4     ", "3     "}));
        }
    }
}

class FullRegionTest : public ProcessTest {
protected:
    // Four-byte words (two characters) with one-digit codes: 12-byte records.
    static std::u16string word(int i) {
        return {static_cast<char16_t>(u'一' + i / 200), static_cast<char16_t>(u'一' + i % 200)};
    }
};

TEST_F(FullRegionTest, FullRegionGrowsWithoutLosingWords) {
    // No spare room: the first region is one page and fills after 340 words.
    Lexicon lexicon(paths(), StoreLimits{.spareBytes = 0, .durableWrites = false});
    constexpr int kWords = 600;
    for (int i = 0; i < kWords; ++i) {
        ASSERT_EQ(lexicon.addWord(u"1", word(i)), 0) << i;
    }
    const auto list = lexicon.listRecords();
    ASSERT_TRUE(list);
    EXPECT_EQ(list->size(), static_cast<std::size_t>(kWords));
    const std::string file = test::readAll(paths().customFile);
    EXPECT_GT(file.size(), 4096u);
    EXPECT_EQ(wordsIn(file), wordsOf(*list));
}

TEST_F(FullRegionTest, RegionThatCannotGrowRefusesAndKeepsEverything) {
    Lexicon lexicon(paths(),
                    StoreLimits{.spareBytes = 0, .maxRegionBytes = 4096, .durableWrites = false});
    int added = 0;
    while (lexicon.addWord(u"1", word(added)) == 0) {
        ++added;
        ASSERT_LT(added, 1000);
    }
    // 12-byte records, the end marker and more than 8 bytes must fit in 4096.
    EXPECT_EQ(added, (4096 - 2 - 9) / 12);
    const std::string file = test::readAll(paths().customFile);
    EXPECT_EQ(file.size(), 4096u);
    EXPECT_EQ(wordsIn(file).size(), static_cast<std::size_t>(added));
    EXPECT_EQ(lexicon.listRecords()->size(), static_cast<std::size_t>(added));
    EXPECT_EQ(lexicon.addWord(u"1", word(0)), 1); // still readable and consistent
}

} // namespace
} // namespace custlex
