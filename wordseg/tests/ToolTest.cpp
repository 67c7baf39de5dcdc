// The wordseg command-line tool run as a child process on awkward input.
#include "wordseg_test_paths.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// status stays -1 when the child did not exit normally, such as when a signal ends it.
struct Result {
    int status = -1;
    std::string out;
    std::string err;
};

class Tool : public ::testing::Test {
protected:
    // Each test gets a fresh folder for its inputs and captured output. ASSERT_NE here stops the
    // test before any run.
    void SetUp() override {
        std::string templ =
            (std::filesystem::temp_directory_path() / "wordseg-tool-XXXXXX").string();
        ASSERT_NE(mkdtemp(templ.data()), nullptr);
        m_dir = templ;
    }
    void TearDown() override { std::filesystem::remove_all(m_dir); }

    // Binary mode writes the bytes unchanged, with no newline translation, and the full path is
    // returned for use as an argument.
    std::string file(const std::string& name, const std::string& bytes) const {
        const std::string path = m_dir + "/" + name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    // Reads the whole file as bytes. A file that cannot be opened yields an empty string.
    static std::string slurp(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }

    /// Runs the tool with the shipped dictionary and the given arguments.
    Result run(const std::string& arguments) const {
        // The command goes through the shell, with paths single-quoted. Both output streams are
        // redirected into files in m_dir, and stdin comes from /dev/null so a run without a file
        // argument reads end of input instead of waiting.
        const std::string command = std::string("'") + WORDSEG_TOOL + "' --dict '" +
                                    WORDSEG_DICT_DIR + "' " + arguments + " >'" + m_dir +
                                    "/out' 2>'" + m_dir + "/err' </dev/null";
        Result r;
        const int status = std::system(command.c_str());
        // A run ended by a signal maps to -1, which no expected status matches.
        r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        r.out = slurp(m_dir + "/out");
        r.err = slurp(m_dir + "/err");
        return r;
    }

    std::string m_dir;
};

TEST_F(Tool, ReadsTextAsItComes) {
    struct Case {
        const char* what;
        std::string input;
        const char* options;
        const char* output;
    };
    // The NUL rows pass an explicit length because a literal would stop at the NUL: 6 bytes for
    // 我们, the NUL, 6 for 学生 and the newline make 14. With --tags the NUL, read as a blank, is the
    // 2 in 00|2|11.
    const Case cases[] = {
        {"byte order mark", "\xEF\xBB\xBF我们是学生\n", "", "我们 是 学生\n"},
        {"byte order mark, CR LF", "\xEF\xBB\xBF我们\r\n学生\r\n", "", "我们\n学生\n"},
        {"NUL inside a line", std::string("我们\0学生\n", 14), "", "我们 学生\n"},
        {"NUL inside a line, tags", std::string("我们\0学生\n", 14), "--tags", "00211\n"},
        {"character GBK lacks", "我们😀学生\n", "", "我们 ? 学生\n"},
        {"letters and digits", "Go 2000，１９９５年\n", "", "G o 2 0 0 0 ， １ ９ ９ ５ 年\n"},
        {"letters and digits joined", "Go 2000，１９９５年\n", "--join-alnum",
         "Go 2000 ， １９９５年\n"},
    };
    // Every row rewrites the same input.txt.
    for (const Case& c : cases) {
        const std::string path = file("input.txt", c.input);
        const Result r = run(std::string(c.options) + " '" + path + "'");
        EXPECT_EQ(r.status, 0) << c.what << ": " << r.err;
        EXPECT_EQ(r.out, c.output) << c.what;
    }
}

TEST_F(Tool, RefusesAFolder) {
    const Result r = run("'" + m_dir + "'");
    EXPECT_NE(r.status, 0);
    EXPECT_EQ(r.err, "wordseg：" + m_dir + " 是文件夹，不是文本文件\n");
    EXPECT_EQ(r.out, "");
}

TEST_F(Tool, SaysInChineseWhatIsWrong) {
    struct Case {
        const char* arguments;
        int status;
        const char* error; // the first line of standard error
    };
    // Argument errors exit with 2; dictionary and file failures exit with 1.
    const Case cases[] = {
        {"--bogus", 2, "wordseg：不认识的选项 --bogus"},
        {"--encoding latin1", 2, "wordseg：--encoding 只能是 utf-8 或 gbk，不能是“latin1”"},
        {"--encoding", 2, "wordseg：选项 --encoding 后面缺少值"},
        {"--dict /nonexistent", 1, "wordseg：无法载入词典：找不到 /nonexistent/newnumber.dat"},
        {"missing.txt", 1, "wordseg：无法读取 missing.txt"},
    };
    for (const Case& c : cases) {
        const Result r = run(c.arguments);
        EXPECT_EQ(r.status, c.status) << c.arguments;
        // Only the first line counts, since argument errors add the usage line after it; with no
        // newline, npos makes substr take all of it.
        EXPECT_EQ(r.err.substr(0, r.err.find('\n')), c.error) << c.arguments;
        EXPECT_EQ(r.out, "") << c.arguments;
    }
    // Help goes to standard output and exits with 0, unlike the argument errors.
    const Result help = run("--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_TRUE(help.out.starts_with("用法：wordseg [--dict 目录]")) << help.out;
    EXPECT_NE(
        help.out.find("--join-alnum            把连续的字母和数字（半角或全角）当作一个词输出"),
        std::string::npos)
        << help.out;
}

} // namespace
