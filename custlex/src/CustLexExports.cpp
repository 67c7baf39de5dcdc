// The exported C functions: argument checks, the store of the current user's
// data home, and a wall that no exception crosses.
#include "CustLex.h"

#include "Lexicon.h"

#include <cstdlib>
#include <dlfcn.h>
#include <map>
#include <memory>
#include <mutex>

namespace custlex {
namespace {

// <folder of this library>/../share/custlex/JtAutoZIndex.dat: the build tree
// and an installation have the same layout.
std::filesystem::path codeIndexPath() {
    Dl_info info{};
    // dladdr on a function of this library names the shared object holding it; on failure an empty
    // path is returned and that empty path becomes the lexicon's index path.
    if (::dladdr(reinterpret_cast<void*>(&codeIndexPath), &info) == 0 || !info.dli_fname) {
        return {};
    }
    std::error_code ec;
    // canonical resolves symlinks, so the parent is the library's real folder; when it fails the
    // name is used as dladdr gave it.
    std::filesystem::path library = std::filesystem::canonical(info.dli_fname, ec);
    if (ec) {
        library = info.dli_fname;
    }
    return (library.parent_path() / ".." / "share" / "custlex" / "JtAutoZIndex.dat")
        .lexically_normal();
}

// One store per data home seen by this process. Stores are kept until the
// process ends: a store that created the region holds it that long.
class Registry {
public:
    Lexicon* current() {
        const std::filesystem::path home = StorePaths::userDataHome();
        // With no data home there is no store, and guarded turns the null into -1.
        if (home.empty()) {
            return nullptr;
        }
        const std::lock_guard guard(m_mutex);
        // operator[] inserts an empty slot for a new home; filling it under the mutex keeps two
        // threads from building two lexicons for one home.
        auto& lexicon = m_lexicons[home.native()];
        if (!lexicon) {
            // Computed once per process, on the first lexicon built.
            static const std::filesystem::path index = codeIndexPath();
            lexicon = std::make_unique<Lexicon>(StorePaths::forDataHome(home, index));
        }
        return lexicon.get();
    }

private:
    std::mutex m_mutex;
    std::map<std::string, std::unique_ptr<Lexicon>> m_lexicons;
};

Lexicon* currentLexicon() {
    static Registry registry;
    return registry.current();
}

template <typename Call>
std::int32_t guarded(Call&& call) noexcept {
    // Any exception, from finding the lexicon or from the call, becomes -1, so none leaves the C
    // functions.
    try {
        Lexicon* lexicon = currentLexicon();
        return lexicon ? call(*lexicon) : -1;
    } catch (...) {
        return -1;
    }
}

} // namespace
} // namespace custlex

using custlex::Lexicon;

extern "C" {

int32_t AddWord(const char16_t* code, const char16_t* word) {
    // Only AddWord turns empty strings away here; the other functions pass them on, and the
    // lexicon decides their answer.
    if (!code || !word || !*code || !*word) {
        return -1;
    }
    return custlex::guarded([&](Lexicon& lexicon) { return lexicon.addWord(code, word); });
}

int32_t DeleteWord(const char16_t* code, const char16_t* word) {
    if (!code || !word) {
        return -1;
    }
    return custlex::guarded([&](Lexicon& lexicon) { return lexicon.deleteWord(code, word); });
}

int32_t ModifyWord(const char16_t* oldCode, const char16_t* word, const char16_t* newCode) {
    if (!oldCode || !word || !newCode) {
        return -1;
    }
    return custlex::guarded(
        [&](Lexicon& lexicon) { return lexicon.modifyWord(oldCode, word, newCode); });
}

int32_t WordExist(const char16_t* code, const char16_t* word) {
    if (!code || !word) {
        return -1;
    }
    return custlex::guarded([&](Lexicon& lexicon) { return lexicon.wordExist(code, word); });
}

int32_t GetZdyItemsSize(void) {
    return custlex::guarded([](Lexicon& lexicon) { return lexicon.zdyItemsSize(); });
}

int32_t GetZdyItems(char* buffer, int32_t size) {
    if (!buffer) {
        return -1;
    }
    return custlex::guarded([&](Lexicon& lexicon) { return lexicon.zdyItems(buffer, size); });
}

int32_t GetItemCount(const char* word) {
    if (!word) {
        return -1;
    }
    return custlex::guarded([&](Lexicon& lexicon) { return lexicon.itemCount(word); });
}

// Each code fills records::kCodeBytes bytes plus a terminator, so codes needs one such slot for
// every code GetItemCount reports.
int32_t GetItemCode(const char* word, char* codes) {
    if (!word || !codes) {
        return -1;
    }
    return custlex::guarded([&](Lexicon& lexicon) { return lexicon.itemCode(word, codes); });
}

// The fourth argument is ignored. word can be changed: the lexicon writes a terminator at its
// first CR LF.
int32_t Convert(char16_t* word, char16_t* code, int32_t capacity, int32_t /*reserved*/) {
    if (!word || !code) {
        return -1;
    }
    return custlex::guarded(
        [&](Lexicon& lexicon) { return lexicon.convert(word, code, capacity); });
}

// Words of 50 or more UTF-16 units fail, and the code passes through a 7-unit buffer, so at most 6
// digits.
int32_t ConvertA(const char* word, char* code, int32_t capacity) {
    if (!word || !code) {
        return -1;
    }
    return custlex::guarded(
        [&](Lexicon& lexicon) { return lexicon.convertA(word, code, capacity); });
}

} // extern "C"
