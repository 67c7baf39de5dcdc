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
            const bool refused = lexicon.zdyItemsSize() == -1 &&
                                 lexicon.zdyItems(buffer, sizeof buffer) == -1 &&
                                 lexicon.itemCount("ab") == -1 && !lexicon.itemCodes("ab") &&
                                 !lexicon.listRecords() && lexicon.addWord(u"1", u"甲") == -1 &&
                                 !lexicon.attach();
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

} // namespace
} // namespace custlex
