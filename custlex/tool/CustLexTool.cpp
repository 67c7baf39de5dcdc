// custlex: the custom words of the Tessel input method from the command line.
// Arguments and output are UTF-8; the store itself is GBK.
#include "Lexicon.h"
#include "TextCodec.h"

#include <suite/Iconv.h>

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace {

using custlex::Lexicon;
using custlex::StorePaths;
namespace codec = custlex::codec;

// Ok for success, No for a negative answer such as not found, and Failed for errors and bad usage.
enum Exit { Ok = 0, No = 1, Failed = 2 };

// Printed to standard output when help is asked for, and to standard error after a missing or
// unknown command.
constexpr const char* kUsage =
    "用法：custlex 命令 [参数]\n"
    "\n"
    "  list                    列出所有自定义词和它们的编码\n"
    "  add 编码 词             把词存在这个编码下（编码为 1 到 6 位数字）\n"
    "  delete 编码 词          删除存在这个编码下的词\n"
    "  modify 编码 词 新编码   把词从原编码改到新编码下\n"
    "  exists 编码 词          查看词是否存在这个编码下\n"
    "  code 词                 显示词的自动编码和它的自定义编码\n"
    "\n"
    "自定义词保存在 $XDG_DATA_HOME/vmrk/2006Jt/ZDYGBK.TXT 中\n"
    "（没有设置 XDG_DATA_HOME 时为 ~/.local/share/vmrk/2006Jt/ZDYGBK.TXT）。\n";

// The installed data folder, <prefix>/share/custlex, seen from <prefix>/bin.
std::filesystem::path codeIndexPath() {
    // With no link to read, the path is empty. Otherwise it is taken from the command's own
    // location, so /opt/x/bin/custlex gives /opt/x/share/custlex/JtAutoZIndex.dat.
    std::error_code ec;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) {
        return {};
    }
    return (self.parent_path() / ".." / "share" / "custlex" / "JtAutoZIndex.dat")
        .lexically_normal();
}

std::optional<std::u16string> wide(const char* utf8) {
    // Empty when the bytes are not UTF-8; main then reports which argument it was.
    return codec::utf8ToUtf16(utf8);
}

// Stored words are GBK; a byte that is not becomes "?".
std::string utf8(std::string_view gbk) {
    // Made once per process and reused on every call.
    static suite::Iconv fromGbk(suite::kUtf8, suite::kGbk);
    return fromGbk.convertLossy(gbk);
}

int fail(const std::string& message) {
    // Returning Failed lets a caller end a command with return fail(...).
    std::fprintf(stderr, "custlex：%s\n", message.c_str());
    return Failed;
}

void note(const std::string& message) {
    std::fprintf(stderr, "custlex：提示：%s\n", message.c_str());
}

// Runs one command against one Lexicon held for the whole process. regionBlocked reports on the
// shared-memory name only once and remembers its answer in m_noticeGiven and m_blocked.
class Tool {
public:
    Tool()
        : m_lexicon(StorePaths::forDataHome(StorePaths::userDataHome(), codeIndexPath())) {}

    int list() {
        const auto records = m_lexicon.listRecords();
        if (!records) {
            // A store that was never written reads as empty, so list prints nothing and exits Ok.
            return storeExists() ? fail("无法读取 " + file()) : Ok;
        }
        for (const auto& [code, word] : *records) {
            std::printf("%s\t%s\n", code.c_str(), utf8(word).c_str());
        }
        return Ok;
    }

    int add(const std::u16string& code, const std::u16string& word) {
        switch (m_lexicon.addWord(code, word)) {
        case 0:
            std::printf("已添加\n");
            return Ok;
        case 1:
            std::printf("已经存在\n");
            return Ok;
        // When the shared-memory name is blocked, regionBlocked has already printed why, and the
        // generic reason is left out.
        default:
            if (regionBlocked()) {
                return Failed; // the notice said why
            }
            return fail("未添加：编码须为 1 到 6 位数字，词须为 1 到 20 个 GBK 能表示的字；"
                        "或者 " +
                        file() + " 无法写入或已损坏");
        }
    }

    // Deleting, changing and testing need the shared region, which only
    // exists while some process holds it: this process holds it for its run.
    int remove(const std::u16string& code, const std::u16string& word) {
        // Without a store file the command answers not found and does not attach.
        if (!attachExisting()) {
            return notFound();
        }
        return m_lexicon.deleteWord(code, word) == 0 ? done("已删除") : notFound();
    }

    int modify(const std::u16string& code, const std::u16string& word,
               const std::u16string& newCode) {
        if (!attachExisting()) {
            return notFound();
        }
        return m_lexicon.modifyWord(code, word, newCode) == 0 ? done("已修改") : notFound();
    }

    int exists(const std::u16string& code, const std::u16string& word) {
        // Both a missing region and any answer other than 1 from wordExist are reported as no.
        if (!attachExisting() || m_lexicon.wordExist(code, word) != 1) {
            std::printf("否\n");
            return No;
        }
        std::printf("是\n");
        return Ok;
    }

    int code(std::u16string word) {
        int status = Ok;
        char16_t digits[8] = {};
        // convert takes a pointer, so the word is NUL-terminated first.
        word.push_back(u'\0');
        // Up to 8 digits fit; a length of 0 or less means the word has no automatic code, and the
        // exit status becomes No.
        if (const int length = m_lexicon.convert(word.data(), digits, 8); length > 0) {
            const std::string ascii(digits, digits + length);
            std::printf("自动编码：%s\n", ascii.c_str());
        } else {
            std::printf("自动编码：无\n");
            status = No;
        }
        // Counted and copied in one reading: another process may be adding
        // codes for the same word at this moment.
        const auto gbk = codec::utf16ToGbk(word.c_str());
        const auto codes = gbk ? m_lexicon.itemCodes(*gbk) : std::nullopt;
        if (codes && !codes->empty()) {
            std::string line;
            for (std::string field : *codes) {
                // Trailing spaces of the 6-byte field are removed: "12    " becomes "12".
                field.erase(field.find_last_not_of(' ') + 1);
                line += (line.empty() ? "" : " ") + field;
            }
            std::printf("自定义编码：%s\n", line.c_str());
            // Custom codes found for the word make the exit status Ok, even when it had no
            // automatic code.
            status = Ok;
        }
        return status;
    }

    // Tells the user when another user holds the store's usual shared-memory
    // name, and what the store does about it. True when the store cannot work
    // around it.
    bool regionBlocked() {
        // The notice is given only once, so the call main makes after the command prints nothing a
        // second time.
        if (m_noticeGiven) {
            return m_blocked;
        }
        m_noticeGiven = true;
        const auto notice = m_lexicon.regionNotice();
        if (!notice) {
            // No notice means the usual name is usable.
            return false;
        }
        std::string start = "共享内存名 " + notice->name + " 属于另一个用户";
        if (notice->ownerUid) {
            char detail[64];
            std::snprintf(detail, sizeof detail, "（uid %u，权限 %04o）",
                          static_cast<unsigned>(*notice->ownerUid),
                          static_cast<unsigned>(notice->mode));
            // When the owner is this user, the notice says the name is open to other users, with
            // uid and mode, for example "（uid 1000，权限 0666）".
            start = *notice->ownerUid == ::geteuid()
                        ? "共享内存名 " + notice->name + " 虽然属于你，但其他用户也能使用" + detail
                        : start + detail;
        }
        const std::string record = m_lexicon.paths().privateNameFile().string();
        // Whether a private name is already in use, or can be recorded in a private folder, the
        // store works around it and the command goes on.
        if (notice->privateNameInUse) {
            note(start + "；这些自定义词改用记录在 " + record + " 中的私有名字");
            return false;
        }
        if (notice->folderPrivate) {
            note(start + "；自定义词暂时从文件读取，下一次修改时改用记录在 " + record +
                 " 中的私有名字");
            return false;
        }
        // Neither is possible, so this is reported as a failure and later calls answer true.
        fail(start + "；也无法另外记录一个私有名字，因为其他用户也能写入 " +
             m_lexicon.paths().customFile.parent_path().string() +
             "（这个文件夹必须属于你，权限为 0700）");
        m_blocked = true;
        return true;
    }

private:
    std::string file() const { return m_lexicon.paths().customFile.string(); }
    bool storeExists() const { return std::filesystem::exists(m_lexicon.paths().customFile); }
    // Only attaches when the store file exists.
    bool attachExisting() { return storeExists() && m_lexicon.attach(); }
    static int done(const char* what) {
        std::printf("%s\n", what);
        return Ok;
    }
    static int notFound() {
        std::printf("未找到\n");
        return No;
    }

    Lexicon m_lexicon;
    bool m_noticeGiven = false;
    bool m_blocked = false;
};

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    // With no arguments the usage goes to standard error with Failed; a help request sends it to
    // standard output with Ok.
    if (args.empty() || args[0] == "-h" || args[0] == "--help" || args[0] == "help") {
        std::fputs(kUsage, args.empty() ? stderr : stdout);
        return args.empty() ? Failed : Ok;
    }
    std::vector<std::u16string> texts;
    // The command name is not converted; the argument number in the error counts it as the first,
    // so a bad word in "add 12 …" is the third argument.
    for (std::size_t i = 1; i < args.size(); ++i) {
        const auto text = wide(args[i].c_str());
        if (!text) {
            return fail("第 " + std::to_string(i + 1) + " 个参数不是 UTF-8 文本");
        }
        texts.push_back(*text);
    }
    const std::string& command = args[0];
    const std::size_t n = texts.size();
    try {
        Tool tool;
        std::optional<int> status;
        // The command is chosen by its name and argument count together; any other pair leaves
        // status empty and falls through to the unknown-command message.
        if (command == "list" && n == 0) {
            status = tool.list();
        } else if (command == "add" && n == 2) {
            status = tool.add(texts[0], texts[1]);
        } else if (command == "delete" && n == 2) {
            status = tool.remove(texts[0], texts[1]);
        } else if (command == "modify" && n == 3) {
            status = tool.modify(texts[0], texts[1], texts[2]);
        } else if (command == "exists" && n == 2) {
            status = tool.exists(texts[0], texts[1]);
        } else if (command == "code" && n == 1) {
            status = tool.code(texts[0]);
        }
        if (status) {
            // Called after every command, so a notice about the shared-memory name is printed even
            // when the command itself did not look at it.
            tool.regionBlocked();
            return *status;
        }
    } catch (const std::exception& error) {
        // Exceptions from building the Lexicon or from running a command end the run with Failed
        // and their message.
        return fail(std::string("出错：") + error.what());
    }
    fail("不认识的命令“" + command + "”，或者参数个数不对");
    std::fputs(kUsage, stderr);
    return Failed;
}
