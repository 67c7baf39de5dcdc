#include "CustLexBinding.h"

#include "Gbk.h"

#include <dlfcn.h>

#include <array>
#include <initializer_list>
#include <string>

// CustLex's functions are called with trailing arguments that its own declarations do not
// have (a capacity, a zero); the C calling convention allows that. Clang's function-type
// sanitizer would flag those calls, so the forwarders opt out of that one check.
#if defined(__clang__)
#define WORDSEG_NO_FUNCTION_SANITIZER __attribute__((no_sanitize("function")))
#else
#define WORDSEG_NO_FUNCTION_SANITIZER
#endif

namespace wordseg {
namespace {

std::string& libraryName() {
    static std::string name = "libCustLex.so";
    return name;
}

/// Loads the library and looks up every named function. On success the library stays loaded
/// for the life of the process; when a function is missing it is released again.
template <std::size_t N>
bool bind(const std::array<const char*, N>& names, std::array<void*, N>* functions) {
    void* handle = dlopen(libraryName().c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        return false;
    }
    for (std::size_t i = 0; i < N; ++i) {
        (*functions)[i] = dlsym(handle, names[i]);
        if ((*functions)[i] == nullptr) {
            dlclose(handle);
            return false;
        }
    }
    return true;
}

template <typename F>
F as(void* p) {
    return reinterpret_cast<F>(p);
}

} // namespace

const std::string& custLexLibraryName() {
    return libraryName();
}

void setCustLexLibraryNameForTesting(std::string name) {
    libraryName() = std::move(name);
}

WORDSEG_NO_FUNCTION_SANITIZER int fetchCustomWords(std::vector<std::string>* words) {
    words->clear();
    std::array<void*, 2> f{};
    if (!bind(std::array<const char*, 2>{"GetZdyItemsSize", "GetZdyItems"}, &f)) {
        return kBindFailure;
    }
    const int size = as<int (*)()>(f[0])();
    const std::size_t capacity = static_cast<std::size_t>(size > 0 ? size : 0) + 10;
    std::string buffer(capacity, '\0');
    const int count = as<int (*)(char*, int)>(f[1])(buffer.data(), size);
    if (count <= 0) {
        return 1; // -1 or 0: custom words off for this call
    }
    // N lines, each a word and CR LF; a CR ends a word, LF bytes are skipped.
    std::string current;
    const std::size_t limit = std::min(static_cast<std::size_t>(size), capacity);
    for (std::size_t i = 0; i < limit && static_cast<int>(words->size()) < count; ++i) {
        const char c = buffer[i];
        if (c == '\r') {
            words->push_back(std::move(current));
            current.clear();
        } else if (c != '\n') {
            current.push_back(c);
        }
    }
    return 1;
}

WORDSEG_NO_FUNCTION_SANITIZER int custLexAddWord(const char* code, const char* word) {
    const auto wideCode = code != nullptr ? gbkToUtf16(code) : std::u16string();
    const auto wideWord = word != nullptr ? gbkToUtf16(word) : std::u16string();
    if (!wideCode || !wideWord) {
        return -1;
    }
    std::array<void*, 1> f{};
    if (!bind(std::array<const char*, 1>{"AddWord"}, &f)) {
        return kBindFailure;
    }
    return as<int (*)(const char16_t*, const char16_t*)>(f[0])(
        code != nullptr ? wideCode->c_str() : nullptr,
        word != nullptr ? wideWord->c_str() : nullptr);
}

WORDSEG_NO_FUNCTION_SANITIZER int custLexGetItemCode(const char* word, char* codes, int capacity) {
    std::array<void*, 1> f{};
    if (!bind(std::array<const char*, 1>{"GetItemCode"}, &f)) {
        return kBindFailure;
    }
    return as<int (*)(const char*, char*, int)>(f[0])(word, codes, capacity);
}

WORDSEG_NO_FUNCTION_SANITIZER int custLexConvertA(const char* word, char* code, int capacity) {
    std::array<void*, 1> f{};
    if (!bind(std::array<const char*, 1>{"ConvertA"}, &f)) {
        return kBindFailure;
    }
    return as<int (*)(const char*, char*, int, int)>(f[0])(word, code, capacity, 0);
}

} // namespace wordseg
