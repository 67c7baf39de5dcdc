// The exported C functions: thin wrappers that never let an exception reach the caller.
#include "wordseg.h"

#include "CustLexBinding.h"
#include "Engine.h"

#include <cstring>
#include <mutex>
#include <optional>

extern "C" {

WORDSEG_EXPORT int DivideSentence(const char* dir, const char* text, char* tags) {
    if (dir == nullptr || text == nullptr || tags == nullptr) {
        return -1;
    }
    try {
        // Every call loads the tables afresh. The storage of the last call's tables is kept
        // and refilled, so a call pays for reading the files, not for fresh memory; a call that
        // overlaps another (which callers must not do) builds its own.
        static std::mutex reusedLock;
        static wordseg::Engine reused;
        std::unique_lock lock(reusedLock, std::try_to_lock);
        std::optional<wordseg::Engine> own;
        wordseg::Engine& engine = lock.owns_lock() ? reused : own.emplace();
        std::string error;
        if (!engine.load(dir, &error)) {
            return -1;
        }
        std::vector<std::string> custom;
        if (wordseg::fetchCustomWords(&custom) != 1) {
            return -1;
        }
        engine.setCustomWords(std::move(custom));
        engine.segment(std::string_view(text, std::strlen(text)), tags);
        return 1;
    } catch (...) {
        return -1;
    }
}

WORDSEG_EXPORT int AddWord(const char* code, const char* word) {
    try {
        return wordseg::custLexAddWord(code, word);
    } catch (...) {
        return -1;
    }
}

WORDSEG_EXPORT int GetItemCode(const char* word, char* codes, int /*capacity*/) {
    // CustLex's GetItemCode has no size argument: the caller sizes codes for every code.
    try {
        return wordseg::custLexGetItemCode(word, codes);
    } catch (...) {
        return -1;
    }
}

WORDSEG_EXPORT int Convert(const char* word, char* code, int capacity) {
    try {
        return wordseg::custLexConvertA(word, code, capacity);
    } catch (...) {
        return -1;
    }
}

} // extern "C"
