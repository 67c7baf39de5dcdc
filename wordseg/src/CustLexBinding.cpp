#include "CustLexBinding.h"

#include "CustLex.h"
#include "Gbk.h"

#include <dlfcn.h>

#include <string>

namespace wordseg {
namespace {

std::string& libraryName() {
    static std::string name = "libCustLex.so";
    return name;
}

/// libCustLex.so loaded for one call: every dlopen is balanced by the dlclose of the
/// destructor. (The real library is built so that it stays in memory once loaded, keeping the
/// custom-word region it may hold; dlclose only gives back this call's reference.)
class CustLexLibrary {
public:
    CustLexLibrary()
        : m_handle(dlopen(libraryName().c_str(), RTLD_NOW | RTLD_LOCAL)) {}
    ~CustLexLibrary() {
        if (m_handle != nullptr) {
            dlclose(m_handle);
        }
    }
    CustLexLibrary(const CustLexLibrary&) = delete;
    CustLexLibrary& operator=(const CustLexLibrary&) = delete;

    /// The exported function `name`, typed as CustLex.h declares it (F is decltype(&::Name));
    /// nullptr when the library or the function is missing.
    template <typename F>
    F function(const char* name) const {
        return m_handle != nullptr ? reinterpret_cast<F>(dlsym(m_handle, name)) : nullptr;
    }

private:
    void* m_handle;
};

} // namespace

const std::string& custLexLibraryName() {
    return libraryName();
}

void setCustLexLibraryNameForTesting(std::string name) {
    libraryName() = std::move(name);
}

int fetchCustomWords(std::vector<std::string>* words) {
    words->clear();
    const CustLexLibrary library;
    const auto getSize = library.function<decltype(&::GetZdyItemsSize)>("GetZdyItemsSize");
    const auto getItems = library.function<decltype(&::GetZdyItems)>("GetZdyItems");
    if (getSize == nullptr || getItems == nullptr) {
        return kBindFailure;
    }
    const std::int32_t size = getSize();
    const std::size_t capacity = static_cast<std::size_t>(size > 0 ? size : 0) + 10;
    std::string buffer(capacity, '\0');
    const std::int32_t count = getItems(buffer.data(), size);
    if (count <= 0) {
        return 1; // -1 or 0: custom words off for this call
    }
    // N lines, each a word and CR LF; a CR ends a word, LF bytes are skipped.
    std::string current;
    const std::size_t limit = std::min(static_cast<std::size_t>(size), capacity);
    for (std::size_t i = 0; i < limit && static_cast<std::int32_t>(words->size()) < count; ++i) {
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

int custLexAddWord(const char* code, const char* word) {
    const auto wideCode = code != nullptr ? gbkToUtf16(code) : std::u16string();
    const auto wideWord = word != nullptr ? gbkToUtf16(word) : std::u16string();
    if (!wideCode || !wideWord) {
        return -1;
    }
    const CustLexLibrary library;
    const auto addWord = library.function<decltype(&::AddWord)>("AddWord");
    if (addWord == nullptr) {
        return kBindFailure;
    }
    return addWord(code != nullptr ? wideCode->c_str() : nullptr,
                   word != nullptr ? wideWord->c_str() : nullptr);
}

int custLexGetItemCode(const char* word, char* codes) {
    const CustLexLibrary library;
    const auto getItemCode = library.function<decltype(&::GetItemCode)>("GetItemCode");
    if (getItemCode == nullptr) {
        return kBindFailure;
    }
    return getItemCode(word, codes);
}

int custLexConvertA(const char* word, char* code, int capacity) {
    const CustLexLibrary library;
    const auto convertA = library.function<decltype(&::ConvertA)>("ConvertA");
    if (convertA == nullptr) {
        return kBindFailure;
    }
    return convertA(word, code, capacity);
}

} // namespace wordseg
