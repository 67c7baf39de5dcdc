// wordseg: segments text files into words with the segmentation engine.
//
//   wordseg [--dict DIR] [--tags] [--join-alnum] [--encoding utf-8|gbk] [--custom] [FILE...]
//
// Reads each FILE (or standard input) line by line and writes, for each line, its words
// separated by single spaces, or with --tags its tag string. Every symbol, letter and digit is
// a word of its own, as the tags mark them; --join-alnum prints a run of letters and digits,
// ASCII or full-width, as one word instead, with the 年, 月 or 日 of a date (WordJoins.h).
// Input is UTF-8 unless
// --encoding gbk is given; output uses the input's encoding (tags are ASCII). A UTF-8 byte
// order mark at the start of an input is skipped; a NUL byte inside a line is read as a blank,
// so the text after it is segmented too. A folder named as input is refused. --custom also
// uses the custom words of libCustLex.so. The dictionary folder defaults to
// <folder of this program>/../share/cleave. Every message is Chinese; the option names stay.
#include "CustLexBinding.h"
#include "Engine.h"
#include "WordJoins.h"

#include <suite/Iconv.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {

std::string defaultDictionary() {
    std::string exe(PATH_MAX, '\0');
    const ssize_t n = readlink("/proc/self/exe", exe.data(), exe.size());
    if (n <= 0) {
        return "../share/cleave/";
    }
    exe.resize(static_cast<std::size_t>(n));
    return exe.substr(0, exe.rfind('/') + 1) + "../share/cleave/";
}

constexpr const char* kUsage = "用法：wordseg [--dict 目录] [--tags] [--join-alnum] "
                               "[--encoding utf-8|gbk] [--custom] [文件...]\n";

constexpr const char* kHelp =
    "\n"
    "把每个文件（没有给出文件时读标准输入）逐行切分成词，每行的词之间用一个空格隔开。\n"
    "标点、英文字母和数字各成一个词；GBK 里没有的字变成“?”。\n"
    "\n"
    "  -d, --dict 目录         从这个目录读取词典文件（默认为程序所在目录旁边的\n"
    "                          ../share/cleave）\n"
    "  --tags                  输出每行的标记串，不输出词\n"
    "  --join-alnum            把连续的字母和数字（半角或全角）当作一个词输出；\n"
    "                          表示日期的数字连同后面的“年”“月”“日”也是一个词\n"
    "                          （１９９５年、１２月、３１日）\n"
    "  --encoding utf-8|gbk    输入的编码（默认 utf-8），输出用同样的编码\n"
    "  --custom                同时使用 libCustLex.so 中的自定义词\n"
    "  -h, --help              显示这段说明\n";

/// A wrong argument: the reason, the usage line, exit status 2.
int usage(const std::string& reason) {
    std::cerr << "wordseg：" << reason << '\n' << kUsage;
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    std::string dict = defaultDictionary();
    bool tagsOut = false;
    bool gbkIn = false;
    bool custom = false;
    bool joinAlnum = false;
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool takesValue = arg == "--dict" || arg == "-d" || arg == "--encoding";
        if (takesValue && i + 1 >= argc) {
            return usage("选项 " + arg + " 后面缺少值");
        }
        if (arg == "--dict" || arg == "-d") {
            dict = argv[++i];
        } else if (arg == "--tags") {
            tagsOut = true;
        } else if (arg == "--encoding") {
            const std::string enc = argv[++i];
            if (enc != "gbk" && enc != "utf-8") {
                return usage("--encoding 只能是 utf-8 或 gbk，不能是“" + enc + "”");
            }
            gbkIn = enc == "gbk";
        } else if (arg == "--join-alnum") {
            joinAlnum = true;
        } else if (arg == "--custom") {
            custom = true;
        } else if (arg == "--help" || arg == "-h") {
            std::cout << kUsage << kHelp;
            return 0;
        } else if (arg.size() > 1 && arg[0] == '-') {
            return usage("不认识的选项 " + arg);
        } else {
            files.push_back(arg);
        }
    }
    if (!dict.empty() && dict.back() != '/') {
        dict += '/';
    }

    wordseg::Engine engine;
    std::string error;
    if (!engine.load(dict, &error)) {
        std::cerr << "wordseg：无法载入词典：" << error << '\n';
        return 1;
    }
    if (custom) {
        std::vector<std::string> words;
        if (wordseg::fetchCustomWords(&words) != 1) {
            std::cerr << "wordseg：无法载入 " << wordseg::custLexLibraryName()
                      << "，不能使用自定义词\n";
            return 1;
        }
        engine.setCustomWords(std::move(words));
    }

    // A character that has no counterpart becomes '?'.
    suite::Iconv toGbk(suite::kGbk, suite::kUtf8);
    suite::Iconv fromGbk(suite::kUtf8, suite::kGbk);
    if (!toGbk || !fromGbk) {
        std::cerr << "wordseg：系统的 iconv 不支持 GBK（CP936）\n";
        return 1;
    }
    std::ios::sync_with_stdio(false);
    auto run = [&](std::istream& in) {
        std::string line;
        bool first = true;
        while (std::getline(in, line)) {
            if (first && !gbkIn && line.starts_with("\xEF\xBB\xBF")) {
                line.erase(0, 3); // byte order mark
            }
            first = false;
            // The engine's text ends at a NUL; a NUL inside a line is read as a blank instead,
            // so that nothing after it is lost (no GBK or UTF-8 character holds a NUL byte).
            for (char& c : line) {
                c = c == '\0' ? ' ' : c;
            }
            if (!line.empty() && line.back() == '\r') {
                line.pop_back();
            }
            const std::string gbk = gbkIn ? line : toGbk.convertLossy(line);
            const std::string tags = engine.segment(gbk);
            if (tagsOut) {
                std::cout << tags << '\n';
                continue;
            }
            std::vector<std::string> words = wordseg::wordsFromTags(gbk, tags);
            if (joinAlnum) {
                words = wordseg::joinLetterDigitRuns(words); // a blank ends a run
            }
            std::string out;
            for (const std::string& w : words) {
                if (w == " " || w == "\t") {
                    continue;
                }
                if (!out.empty()) {
                    out.push_back(' ');
                }
                out += w;
            }
            std::cout << (gbkIn ? out : fromGbk.convertLossy(out)) << '\n';
        }
    };
    if (files.empty()) {
        run(std::cin);
    }
    for (const std::string& f : files) {
        std::error_code ec;
        if (std::filesystem::is_directory(f, ec)) {
            std::cerr << "wordseg：" << f << " 是文件夹，不是文本文件\n";
            return 1;
        }
        std::ifstream in(f, std::ios::binary);
        if (!in) {
            std::cerr << "wordseg：无法读取 " << f << '\n';
            return 1;
        }
        run(in);
        if (in.bad()) {
            std::cerr << "wordseg：无法读取 " << f << '\n';
            return 1;
        }
    }
    return std::cout.good() ? 0 : 1;
}
