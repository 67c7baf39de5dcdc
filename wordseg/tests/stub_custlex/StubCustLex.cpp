// Test stand-in for libCustLex.so: the functions wordseg binds, with canned answers that the
// tests set through the Stub* controls. Built twice: complete, and with STUB_PARTIAL lacking
// GetZdyItems and ConvertA (a library whose entry points are missing). The functions of
// CustLex.h are defined with its declarations, so their types are the real library's.
#include "CustLex.h"

#include <cstring>
#include <string>

#define STUB_EXPORT extern "C" __attribute__((visibility("default")))

namespace {
std::string g_items; // the custom-word list as GetZdyItems writes it
int g_itemCount = 0; // what GetZdyItems returns
int g_result = 0;    // what AddWord returns
std::u16string g_lastCode;
std::u16string g_lastWord;
} // namespace

/// Test control: the custom words ("word\r\n" lines, GBK) and the count GetZdyItems reports.
STUB_EXPORT void StubSetItems(const char* items, int count) {
    g_items = items;
    g_itemCount = count;
}

/// Test control: the result of AddWord.
STUB_EXPORT void StubSetResult(int result) {
    g_result = result;
}

/// Test control: the strings of the last AddWord call, as UTF-16 copied into code and word.
STUB_EXPORT void StubLastAddWord(char16_t* code, char16_t* word) {
    std::memcpy(code, g_lastCode.c_str(), (g_lastCode.size() + 1) * sizeof(char16_t));
    std::memcpy(word, g_lastWord.c_str(), (g_lastWord.size() + 1) * sizeof(char16_t));
}

int32_t GetZdyItemsSize() {
    return static_cast<int>(g_items.size());
}

#ifndef STUB_PARTIAL
int32_t GetZdyItems(char* buffer, int32_t size) {
    if (static_cast<int>(g_items.size()) > size) {
        return 0;
    }
    std::memcpy(buffer, g_items.data(), g_items.size());
    return g_itemCount;
}

int32_t ConvertA(const char* word, char* code, int32_t capacity) {
    if (word == nullptr || *word == '\0' || capacity < 7) {
        return -1;
    }
    std::strcpy(code, "123567");
    return 6;
}
#endif

int32_t AddWord(const char16_t* code, const char16_t* word) {
    if (code == nullptr || word == nullptr) {
        return -1;
    }
    g_lastCode = code;
    g_lastWord = word;
    return g_result;
}

int32_t GetItemCode(const char* word, char* codes) {
    if (word == nullptr) {
        return -1;
    }
    if (std::strcmp(word, "known") != 0) {
        return 0;
    }
    std::memcpy(codes,
                "12    \0"
                "345678\0",
                14);
    return 2;
}
