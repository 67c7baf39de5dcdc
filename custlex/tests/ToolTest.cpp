// The custlex command: UTF-8 in and out, over the user's store.
#include "CustLexTestPaths.h"
#include "Lexicon.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace custlex {
namespace {

// The command's standard output and its exit status, which is -1 when it could not be started or
// did not exit normally.
struct ToolRun {
    std::string output;
    int status;
};

// Runs the command; its standard error goes to errors when given.
ToolRun run(const std::vector<std::string>& args, std::string* errors = nullptr) {
    // Each argument is wrapped in single quotes, so the shell passes it as one word even when it
    // holds spaces or Chinese text.
    std::string command = CUSTLEX_TOOL_FILE;
    for (const auto& arg : args) {
        command += " '" + arg + "'";
    }
    // The error file is named after this process's id; it is read and removed once the command has
    // ended.
    const std::filesystem::path errorFile =
        std::filesystem::temp_directory_path() / ("custlex-tool-" + std::to_string(::getpid()));
    command += errors ? " 2>'" + errorFile.string() + "'" : std::string(" 2>/dev/null");
    FILE* pipe = ::popen(command.c_str(), "r");
    ToolRun result{"", -1};
    if (!pipe) {
        return result;
    }
    char chunk[256];
    // All output is read up to end of file before pclose waits for the command.
    while (const std::size_t n = std::fread(chunk, 1, sizeof chunk, pipe)) {
        result.output.append(chunk, n);
    }
    const int status = ::pclose(pipe);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (errors) {
        *errors = test::readAll(errorFile);
        std::filesystem::remove(errorFile);
    }
    return result;
}

// Each test sets XDG_DATA_HOME to a fresh folder of its own, so the command reads and writes its
// store there; the variable is removed again after the test.
class ToolTest : public ::testing::Test {
protected:
    void SetUp() override { ::setenv("XDG_DATA_HOME", home.path().c_str(), 1); }
    void TearDown() override { ::unsetenv("XDG_DATA_HOME"); }
    test::TempDir home;
};

// The steps run in order over one store, so each expects what the steps before it left. A second
// add of the same word says it already exists and still exits 0; a 7-digit code is refused with
// status 2; a failed exists or delete exits 1.
TEST_F(ToolTest, CommandsOverTheStore) {
    const struct {
        std::vector<std::string> args;
        std::string output;
        int status;
    } steps[] = {
        {{"list"}, "", 0},
        {{"exists", "12", "中文"}, "否\n", 1},
        {{"delete", "12", "中文"}, "未找到\n", 1},
        {{"add", "12", "中文"}, "已添加\n", 0},
        {{"add", "12", "中文"}, "已经存在\n", 0},
        {{"add", "1234567", "中文"}, "", 2},
        {{"add", "7", "词语"}, "已添加\n", 0},
        {{"list"}, "12\t中文\n7\t词语\n", 0},
        {{"exists", "12", "中文"}, "是\n", 0},
        {{"modify", "12", "中文", "345"}, "已修改\n", 0},
        {{"delete", "7", "词语"}, "已删除\n", 0},
        {{"list"}, "345\t中文\n", 0},
        {{"bogus"}, "", 2},
    };
    // SCOPED_TRACE names the command so that a failing step can be told apart.
    for (const auto& step : steps) {
        SCOPED_TRACE(step.args.front());
        const ToolRun result = run(step.args);
        EXPECT_EQ(result.output, step.output);
        EXPECT_EQ(result.status, step.status);
    }
    // The automatic code depends on the installed code index; the custom
    // codes do not.
    const ToolRun code = run({"code", "中文"});
    // Only the start of the automatic line is checked, as its value depends on the installed code
    // index; the custom code 345 comes from the modify step.
    EXPECT_TRUE(code.output.starts_with("自动编码：")) << code.output;
    EXPECT_TRUE(code.output.ends_with("\n自定义编码：345\n")) << code.output;
    EXPECT_EQ(code.status, 0);

    // Refusals say why, in Chinese, on standard error.
    const struct {
        std::vector<std::string> args;
        std::string firstLine;
    } refusals[] = {
        {{"add", "1234567", "中文"},
         "custlex：未添加：编码须为 1 到 6 位数字，词须为 1 到 20 个 GBK 能表示的字；或者 " +
             (home.path() / "vmrk" / "2006Jt" / "ZDYGBK.TXT").string() + " 无法写入或已损坏"},
        {{"bogus"}, "custlex：不认识的命令“bogus”，或者参数个数不对"},
        {{"add", "12"}, "custlex：不认识的命令“add”，或者参数个数不对"},
        {{"add", "12", "\xff"}, "custlex：第 3 个参数不是 UTF-8 文本"},
    };
    // Only the first line of standard error is compared, because an unknown command prints the
    // usage text after its message.
    for (const auto& refusal : refusals) {
        SCOPED_TRACE(refusal.args.front());
        std::string errors;
        const ToolRun result = run(refusal.args, &errors);
        EXPECT_EQ(result.status, 2);
        EXPECT_EQ(errors.substr(0, errors.find('\n')), refusal.firstLine);
    }
    std::string usage;
    EXPECT_EQ(run({"bogus"}, &usage).status, 2);
    // The usage text follows the error message on standard error.
    EXPECT_NE(usage.find("\n用法：custlex 命令 [参数]\n"), std::string::npos) << usage;

    // Written where the library and the input method look for it.
    EXPECT_EQ(test::readAll(home.path() / "vmrk" / "2006Jt" / "ZDYGBK.TXT").substr(0, 14),
              "345   " + test::gbk(u"中文") + "\r\n\r\n");
}

// The steps show that, with the usual name taken, list reads from the file and says a private name
// will be used at the next change, while add and exists say the private name is already in use.
// The name is unlinked at the end so it does not outlive the test.
TEST_F(ToolTest, SquattedRegionNameIsWorkedAroundAndReported) {
    // The store's usual region name, taken first and left open to everybody.
    const auto paths = StorePaths::forDataHome(home.path(), home.path() / "index");
    // O_EXCL makes sure this test is the one that creates the name.
    const int fd = ::shm_open(paths.regionName.c_str(), O_RDWR | O_CREAT | O_EXCL, 0666);
    ASSERT_GE(fd, 0);
    // shm_open applies the umask to the mode, so fchmod is what makes the region open to
    // everybody.
    ASSERT_EQ(::fchmod(fd, 0666), 0);
    ASSERT_EQ(::ftruncate(fd, 4096), 0);
    ::close(fd);

    // The region belongs to this user, so the notice takes the "belongs to you" form and shows
    // this uid.
    const std::string uid = std::to_string(::geteuid());
    const std::string taken = "custlex：提示：共享内存名 " + paths.regionName +
                              " 虽然属于你，但其他用户也能使用（uid " + uid + "，权限 0666）；";
    const std::string record = paths.privateNameFile().string();
    const struct {
        std::vector<std::string> args;
        std::string output;
        std::string errors;
    } steps[] = {
        {{"list"},
         "",
         taken + "自定义词暂时从文件读取，下一次修改时改用记录在 " + record + " 中的私有名字\n"},
        {{"add", "12", "中文"},
         "已添加\n",
         taken + "这些自定义词改用记录在 " + record + " 中的私有名字\n"},
        {{"exists", "12", "中文"},
         "是\n",
         taken + "这些自定义词改用记录在 " + record + " 中的私有名字\n"},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.args.front());
        std::string errors;
        const ToolRun result = run(step.args, &errors);
        EXPECT_EQ(result.output, step.output);
        EXPECT_EQ(result.status, 0);
        EXPECT_EQ(errors, step.errors);
    }
    ::shm_unlink(paths.regionName.c_str());
}

// A child process that adds the codes 2, 3, 4... of one word to a store until
// the test ends, however it ends; it then leaves the store as a normal exit does.
class CodeAdder {
public:
    // The pipe is the stop signal: the child makes its read end non-blocking, so read fails while
    // the parent still holds the write end and returns 0 once the parent closes it, which ends the
    // loop. PR_SET_PDEATHSIG kills the child if the test process dies first. The child's Lexicon
    // goes out of scope before _exit. If pipe or fork fails, m_pid stays at most -1 and started()
    // is false.
    CodeAdder(const StorePaths& paths, std::u16string word) {
        int stop[2];
        if (::pipe(stop) != 0) {
            return;
        }
        m_pid = ::fork();
        if (m_pid == 0) {
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            ::close(stop[1]);
            ::fcntl(stop[0], F_SETFL, O_NONBLOCK);
            int failures = 0;
            {
                Lexicon lexicon(paths, StoreLimits{.durableWrites = false});
                char byte = 0;
                // Codes run from 2 up to at most 999999, the largest that still has 6 digits.
                for (int code = 2; code < 1000000 && ::read(stop[0], &byte, 1) < 0; ++code) {
                    const std::string digits = std::to_string(code);
                    // The digits are ASCII, so each char turns straight into one char16_t.
                    failures +=
                        lexicon.addWord(std::u16string(digits.begin(), digits.end()), word) == 0
                            ? 0
                            : 1;
                }
            }
            ::_exit(failures == 0 ? 0 : 1);
        }
        ::close(stop[0]);
        m_stop = stop[1];
    }
    ~CodeAdder() { finish(); }
    CodeAdder(const CodeAdder&) = delete;
    CodeAdder& operator=(const CodeAdder&) = delete;

    // False when the pipe or the fork failed.
    bool started() const { return m_pid > 0; }
    // Stops the adder and returns its exit status (0: every add worked).
    int finish() {
        if (m_stop >= 0) {
            ::close(std::exchange(m_stop, -1));
        }
        int status = -1;
        if (m_pid > 0 && ::waitpid(std::exchange(m_pid, -1), &status, 0) > 0) {
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        return -1;
    }

private:
    pid_t m_pid = -1;
    int m_stop = -1;
};

// The store holds 60000 filler records of 10 bytes after the one for 中文, about 600000 bytes. Each
// run of the command must list the codes 1, 2, 3 and onward with no gap and in order; a lookup
// that counted the codes at one moment and copied them at another could break that.
TEST_F(ToolTest, CodeLookupStaysWholeWhileAnotherProcessAddsCodes) {
    // A large store makes every reading of it slow, so that the adder's
    // changes often land while a lookup is in progress.
    const std::string word = test::gbk(u"中文");
    std::string content = "1     " + word + "\r\n";
    for (int i = 0; i < 60000; ++i) {
        content += "9     ab\r\n";
    }
    content += "\r\n";
    const auto paths = StorePaths::forDataHome(home.path(), home.path() / "index");
    std::filesystem::create_directories(paths.customFile.parent_path());
    test::writeAll(paths.customFile, content);

    CodeAdder adder(paths, u"中文");
    ASSERT_TRUE(adder.started());
    // Every lookup lists the codes 1 to n of one moment, in stored order.
    for (int round = 0; round < 10; ++round) {
        SCOPED_TRACE(round);
        const ToolRun result = run({"code", "中文"});
        EXPECT_EQ(result.status, 0);
        const std::string label = "自定义编码：";
        const std::size_t at = result.output.find(label);
        ASSERT_NE(at, std::string::npos) << result.output;
        std::istringstream codes(result.output.substr(at + label.size()));
        // The codes of 中文 are 1 from the file, then 2, 3 and so on in the order the adder stored
        // them.
        int expected = 1;
        for (std::string code; codes >> code; ++expected) {
            EXPECT_EQ(code, std::to_string(expected));
        }
    }
    // Status 0 means every add the child made returned 0.
    EXPECT_EQ(adder.finish(), 0);
}

} // namespace
} // namespace custlex
