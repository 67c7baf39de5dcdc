// The custlex command: UTF-8 in and out, over the user's store.
#include "CustLexTestPaths.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace custlex {
namespace {

struct ToolRun {
    std::string output;
    int status;
};

ToolRun run(const std::vector<std::string>& args) {
    std::string command = CUSTLEX_TOOL_FILE;
    for (const auto& arg : args) {
        command += " '" + arg + "'";
    }
    command += " 2>/dev/null";
    FILE* pipe = ::popen(command.c_str(), "r");
    ToolRun result{"", -1};
    if (!pipe) {
        return result;
    }
    char chunk[256];
    while (const std::size_t n = std::fread(chunk, 1, sizeof chunk, pipe)) {
        result.output.append(chunk, n);
    }
    const int status = ::pclose(pipe);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

class ToolTest : public ::testing::Test {
protected:
    void SetUp() override { ::setenv("XDG_DATA_HOME", home.path().c_str(), 1); }
    void TearDown() override { ::unsetenv("XDG_DATA_HOME"); }
    test::TempDir home;
};

TEST_F(ToolTest, CommandsOverTheStore) {
    const struct {
        std::vector<std::string> args;
        std::string output;
        int status;
    } steps[] = {
        {{"list"}, "", 0},
        {{"exists", "12", "中文"}, "no\n", 1},
        {{"delete", "12", "中文"}, "not found\n", 1},
        {{"add", "12", "中文"}, "added\n", 0},
        {{"add", "12", "中文"}, "already stored\n", 0},
        {{"add", "1234567", "中文"}, "", 2},
        {{"add", "7", "词语"}, "added\n", 0},
        {{"list"}, "12\t中文\n7\t词语\n", 0},
        {{"exists", "12", "中文"}, "yes\n", 0},
        {{"modify", "12", "中文", "345"}, "changed\n", 0},
        {{"delete", "7", "词语"}, "deleted\n", 0},
        {{"list"}, "345\t中文\n", 0},
        {{"bogus"}, "", 2},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.args.front());
        const ToolRun result = run(step.args);
        EXPECT_EQ(result.output, step.output);
        EXPECT_EQ(result.status, step.status);
    }
    // The automatic code depends on the installed code index; the custom
    // codes do not.
    const ToolRun code = run({"code", "中文"});
    EXPECT_TRUE(code.output.ends_with("\ncustom: 345\n")) << code.output;
    EXPECT_EQ(code.status, 0);

    // Written where the library and the input method look for it.
    EXPECT_EQ(test::readAll(home.path() / "vmrk" / "2006Jt" / "ZDYGBK.TXT").substr(0, 14),
              "345   " + test::gbk(u"中文") + "\r\n\r\n");
}

} // namespace
} // namespace custlex
