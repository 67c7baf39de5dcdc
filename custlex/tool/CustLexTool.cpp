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

enum Exit { Ok = 0, No = 1, Failed = 2 };

constexpr const char* kUsage =
    "usage: custlex COMMAND [ARGUMENTS]\n"
    "\n"
    "  list                        every custom word with its code\n"
    "  add CODE WORD               store WORD under CODE (1 to 6 digits)\n"
    "  delete CODE WORD            remove WORD stored under CODE\n"
    "  modify CODE WORD NEWCODE    move WORD from CODE to NEWCODE\n"
    "  exists CODE WORD            tell whether WORD is stored under CODE\n"
    "  code WORD                   the automatic code of WORD and its custom codes\n"
    "\n"
    "The custom words live in $XDG_DATA_HOME/vmrk/2006Jt/ZDYGBK.TXT\n"
    "(~/.local/share/vmrk/2006Jt/ZDYGBK.TXT when XDG_DATA_HOME is not set).\n";

// The installed data folder, <prefix>/share/custlex, seen from <prefix>/bin.
std::filesystem::path codeIndexPath() {
    std::error_code ec;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) {
        return {};
    }
    return (self.parent_path() / ".." / "share" / "custlex" / "JtAutoZIndex.dat")
        .lexically_normal();
}

std::optional<std::u16string> wide(const char* utf8) {
    return codec::utf8ToUtf16(utf8);
}

// Stored words are GBK; a byte that is not becomes "?".
std::string utf8(std::string_view gbk) {
    static suite::Iconv fromGbk(suite::kUtf8, suite::kGbk);
    return fromGbk.convertLossy(gbk);
}

int fail(const std::string& message) {
    std::fprintf(stderr, "custlex: %s\n", message.c_str());
    return Failed;
}

void note(const std::string& message) {
    std::fprintf(stderr, "custlex: note: %s\n", message.c_str());
}

class Tool {
public:
    Tool()
        : m_lexicon(StorePaths::forDataHome(StorePaths::userDataHome(), codeIndexPath())) {}

    int list() {
        const auto records = m_lexicon.listRecords();
        if (!records) {
            return storeExists() ? fail("cannot read " + file()) : Ok;
        }
        for (const auto& [code, word] : *records) {
            std::printf("%s\t%s\n", code.c_str(), utf8(word).c_str());
        }
        return Ok;
    }

    int add(const std::u16string& code, const std::u16string& word) {
        switch (m_lexicon.addWord(code, word)) {
        case 0:
            std::printf("added\n");
            return Ok;
        case 1:
            std::printf("already stored\n");
            return Ok;
        default:
            if (regionBlocked()) {
                return Failed; // the notice said why
            }
            return fail("not added: a code has 1 to 6 digits, a word 1 to 20 characters that "
                        "GBK can write; or " +
                        file() + " cannot be written or is damaged");
        }
    }

    // Deleting, changing and testing need the shared region, which only
    // exists while some process holds it: this process holds it for its run.
    int remove(const std::u16string& code, const std::u16string& word) {
        if (!attachExisting()) {
            return notFound();
        }
        return m_lexicon.deleteWord(code, word) == 0 ? done("deleted") : notFound();
    }

    int modify(const std::u16string& code, const std::u16string& word,
               const std::u16string& newCode) {
        if (!attachExisting()) {
            return notFound();
        }
        return m_lexicon.modifyWord(code, word, newCode) == 0 ? done("changed") : notFound();
    }

    int exists(const std::u16string& code, const std::u16string& word) {
        if (!attachExisting() || m_lexicon.wordExist(code, word) != 1) {
            std::printf("no\n");
            return No;
        }
        std::printf("yes\n");
        return Ok;
    }

    int code(std::u16string word) {
        int status = Ok;
        char16_t digits[8] = {};
        word.push_back(u'\0');
        if (const int length = m_lexicon.convert(word.data(), digits, 8); length > 0) {
            const std::string ascii(digits, digits + length);
            std::printf("automatic: %s\n", ascii.c_str());
        } else {
            std::printf("automatic: none\n");
            status = No;
        }
        // Counted and copied in one reading: another process may be adding
        // codes for the same word at this moment.
        const auto gbk = codec::utf16ToGbk(word.c_str());
        const auto codes = gbk ? m_lexicon.itemCodes(*gbk) : std::nullopt;
        if (codes && !codes->empty()) {
            std::string line;
            for (std::string field : *codes) {
                field.erase(field.find_last_not_of(' ') + 1);
                line += " " + field;
            }
            std::printf("custom:%s\n", line.c_str());
            status = Ok;
        }
        return status;
    }

    // Tells the user when another user holds the store's usual shared-memory
    // name, and what the store does about it. True when the store cannot work
    // around it.
    bool regionBlocked() {
        if (m_noticeGiven) {
            return m_blocked;
        }
        m_noticeGiven = true;
        const auto notice = m_lexicon.regionNotice();
        if (!notice) {
            return false;
        }
        std::string who = "another user";
        if (notice->ownerUid) {
            char detail[64];
            std::snprintf(detail, sizeof detail, " (uid %u, mode %04o)",
                          static_cast<unsigned>(*notice->ownerUid),
                          static_cast<unsigned>(notice->mode));
            who = *notice->ownerUid == ::geteuid()
                      ? std::string("you but is open to others") + detail
                      : who + detail;
        }
        const std::string start = "the shared-memory name " + notice->name + " belongs to " + who;
        const std::string record = m_lexicon.paths().privateNameFile().string();
        if (notice->privateNameInUse) {
            note(start + "; these custom words use the private name recorded in " + record +
                 " instead");
            return false;
        }
        if (notice->folderPrivate) {
            note(start + "; the custom words are read from the file, and the next change moves " +
                 "them to a private name recorded in " + record);
            return false;
        }
        fail(start + "; no private name can be recorded in its place, because " +
             m_lexicon.paths().customFile.parent_path().string() +
             " is open to other users (it must be yours with mode 0700)");
        m_blocked = true;
        return true;
    }

private:
    std::string file() const { return m_lexicon.paths().customFile.string(); }
    bool storeExists() const { return std::filesystem::exists(m_lexicon.paths().customFile); }
    bool attachExisting() { return storeExists() && m_lexicon.attach(); }
    static int done(const char* what) {
        std::printf("%s\n", what);
        return Ok;
    }
    static int notFound() {
        std::printf("not found\n");
        return No;
    }

    Lexicon m_lexicon;
    bool m_noticeGiven = false;
    bool m_blocked = false;
};

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty() || args[0] == "-h" || args[0] == "--help" || args[0] == "help") {
        std::fputs(kUsage, args.empty() ? stderr : stdout);
        return args.empty() ? Failed : Ok;
    }
    std::vector<std::u16string> texts;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const auto text = wide(args[i].c_str());
        if (!text) {
            return fail("argument " + std::to_string(i + 1) + " is not UTF-8");
        }
        texts.push_back(*text);
    }
    const std::string& command = args[0];
    const std::size_t n = texts.size();
    try {
        Tool tool;
        std::optional<int> status;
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
            tool.regionBlocked();
            return *status;
        }
    } catch (const std::exception& error) {
        return fail(error.what());
    }
    std::fputs(kUsage, stderr);
    return Failed;
}
