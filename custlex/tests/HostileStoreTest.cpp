// The store when its surroundings work against it: a FIFO or a folder where
// a file should be, and another user holding the region's usual name.
#include "Lexicon.h"
#include "StoreFiles.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace custlex {
namespace {

using Records = std::vector<std::pair<std::string, std::string>>;

constexpr int kHung = -1000;

// Runs body in a child process and returns its exit status; kHung when it
// has not ended after ten seconds (the child is then killed).
int runBounded(const std::function<int()>& body) {
    const pid_t pid = ::fork();
    if (pid < 0) {
        return -1;
    }
    if (pid == 0) {
        ::_exit(body());
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    int status = 0;
    while (::waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            return kHung;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
}

class HostileStoreTest : public ::testing::Test {
protected:
    StorePaths paths() const {
        return StorePaths::forDataHome(dir.path(), dir.path() / "JtAutoZIndex.dat");
    }
    test::TempDir dir;
};

TEST_F(HostileStoreTest, SpecialFilesAreRefusedWithoutWaiting) {
    const struct {
        const char* what;
        const char* suffix; // appended to the custom-word file's path
        bool folder;
    } cases[] = {
        {"FIFO as the custom-word file", "", false},
        {"FIFO as the lock file", ".lock", false},
        {"folder as the custom-word file", "", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempDir home;
        const auto store = StorePaths::forDataHome(home.path(), home.path() / "index");
        ASSERT_TRUE(files::makeFolders(store.customFile.parent_path()));
        const std::filesystem::path path = store.customFile.string() + c.suffix;
        ASSERT_EQ(c.folder ? ::mkdir(path.c_str(), 0700) : ::mkfifo(path.c_str(), 0600), 0);

        // Nothing waits for a writer to open the FIFO; every call fails.
        const int status = runBounded([&] {
            Lexicon lexicon(store);
            char buffer[16];
            const bool refused =
                lexicon.zdyItemsSize() == -1 && lexicon.zdyItems(buffer, sizeof buffer) == -1 &&
                lexicon.itemCount("ab") == -1 && !lexicon.itemCodes("ab") &&
                !lexicon.listRecords() && lexicon.addWord(u"1", u"甲") == -1 && !lexicon.attach();
            return refused ? 0 : 1;
        });
        EXPECT_EQ(status, 0) << (status == kHung ? "hung" : "a call did not fail");

        // Nobody is left holding the store's lock, and the special file is untouched.
        if (std::string_view(c.suffix).empty()) {
            EXPECT_TRUE(files::StoreLock::acquire(store.customFile,
                                                  files::StoreLock::Mode::ExclusiveIfFree));
        }
        struct stat st {};
        ASSERT_EQ(::lstat(path.c_str(), &st), 0);
        EXPECT_TRUE(c.folder ? S_ISDIR(st.st_mode) : S_ISFIFO(st.st_mode));
    }
}

TEST_F(HostileStoreTest, FifoAsTheCodeIndexIsRefusedWithoutWaiting) {
    ASSERT_EQ(::mkfifo(paths().codeIndex.c_str(), 0600), 0);
    const int status = runBounded([&] {
        Lexicon lexicon(paths());
        char16_t word[] = u"一二";
        char16_t code[8];
        return lexicon.convert(word, code, 8) == -1 ? 0 : 1;
    });
    EXPECT_EQ(status, 0) << (status == kHung ? "hung" : "a code without an index");
}

constexpr uid_t kNobody = 65534;
const std::string kSquattersRecords = "999999" + test::gbk(u"假") + "\r\n\r\n";

// Creates the shared-memory object name as a squatter does: mode 0666 and a
// record of its own, owned by otherUser (a child process takes that user's
// ids; only root can) or else by the caller.
bool squat(const std::string& name, std::optional<uid_t> otherUser) {
    return runBounded([&] {
               if (otherUser && (::setgid(*otherUser) != 0 || ::setuid(*otherUser) != 0)) {
                   return 1;
               }
               const int fd = ::shm_open(name.c_str(), O_RDWR | O_CREAT | O_EXCL, 0666);
               const bool made = fd >= 0 && ::fchmod(fd, 0666) == 0 && ::ftruncate(fd, 4096) == 0 &&
                                 ::pwrite(fd, kSquattersRecords.data(), kSquattersRecords.size(),
                                          0) == static_cast<ssize_t>(kSquattersRecords.size());
               return made ? 0 : 1;
           }) == 0;
}

std::string squattersContent(const std::string& name) {
    std::string content(kSquattersRecords.size(), '\0');
    const int fd = ::shm_open(name.c_str(), O_RDONLY, 0);
    if (fd < 0 || ::pread(fd, content.data(), content.size(), 0) < 0) {
        content.clear();
    }
    if (fd >= 0) {
        ::close(fd);
    }
    return content;
}

class SquattedRegionTest : public HostileStoreTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(files::makeFolders(paths().customFile.parent_path()));
        test::writeAll(paths().customFile, "1     " + test::gbk(u"甲") + "\r\n\r\n");
    }
    void TearDown() override { ::shm_unlink(paths().regionName.c_str()); }

    // The store works around the squatter, which keeps its object as it was.
    void checkStoreMovesToAPrivateName(uid_t owner) {
        Lexicon lexicon(paths());
        EXPECT_EQ(lexicon.zdyItemsSize(), 4); // the file, not the squatter's records
        EXPECT_EQ(lexicon.itemCount(test::gbk(u"假")), 0);
        const auto before = lexicon.regionNotice();
        ASSERT_TRUE(before);
        EXPECT_EQ(before->name, paths().regionName);
        EXPECT_EQ(before->ownerUid, std::optional<uid_t>(owner));
        EXPECT_EQ(before->mode, 0666u);
        EXPECT_FALSE(before->privateNameInUse);
        EXPECT_TRUE(before->folderPrivate);

        ASSERT_EQ(lexicon.addWord(u"2", u"乙"), 0);
        const std::string recorded = test::readAll(paths().privateNameFile());
        EXPECT_TRUE(recorded.starts_with(paths().regionName + "-")) << recorded;
        struct stat st {};
        ASSERT_EQ(::stat(paths().privateNameFile().c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0600u);
        EXPECT_TRUE(lexicon.regionNotice()->privateNameInUse);

        // Another process of the user finds the same region through the record.
        EXPECT_EQ(runBounded([&] {
                      Lexicon other(paths());
                      return other.wordExist(u"2", u"乙") == 1 && other.deleteWord(u"1", u"甲") == 0
                                 ? 0
                                 : 1;
                  }),
                  0);
        EXPECT_EQ(lexicon.listRecords(), (Records{{"2", test::gbk(u"乙")}}));
        EXPECT_EQ(squattersContent(paths().regionName), kSquattersRecords);
    }
};

TEST_F(SquattedRegionTest, AnotherUsersObjectIsLeftAloneForAPrivateName) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "only root can create an object as another user";
    }
    ASSERT_TRUE(squat(paths().regionName, kNobody));
    checkStoreMovesToAPrivateName(kNobody);
}

TEST_F(SquattedRegionTest, OwnObjectOpenToOthersIsNotUsedEither) {
    ASSERT_TRUE(squat(paths().regionName, std::nullopt));
    checkStoreMovesToAPrivateName(::geteuid());
}

TEST_F(SquattedRegionTest, NoPrivateNameOutsideAPrivateFolder) {
    ASSERT_TRUE(squat(paths().regionName, std::nullopt));
    const auto folder = paths().customFile.parent_path();
    ASSERT_EQ(::chmod(folder.c_str(), 0755), 0);
    Lexicon lexicon(paths());
    EXPECT_EQ(lexicon.addWord(u"2", u"乙"), -1);
    EXPECT_EQ(lexicon.zdyItemsSize(), 4); // still read from the file
    EXPECT_FALSE(std::filesystem::exists(paths().privateNameFile()));
    const auto notice = lexicon.regionNotice();
    ASSERT_TRUE(notice);
    EXPECT_FALSE(notice->folderPrivate);

    // A record others could have written is not trusted: it is replaced.
    ASSERT_EQ(::chmod(folder.c_str(), 0700), 0);
    const std::string planted = paths().regionName + "-" + std::string(32, '0') + "\n";
    test::writeAll(paths().privateNameFile(), planted);
    ASSERT_EQ(::chmod(paths().privateNameFile().c_str(), 0666), 0);
    EXPECT_EQ(lexicon.addWord(u"2", u"乙"), 0);
    EXPECT_NE(test::readAll(paths().privateNameFile()), planted);
}

} // namespace
} // namespace custlex
