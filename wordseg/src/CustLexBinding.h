// Binding of the custom-word library libCustLex.so, loaded by name on every call that needs it
// and released at the end of that call. Its functions are called as CustLex.h declares them.
#pragma once

#include <string>
#include <vector>

namespace wordseg {

/// File name that dlopen is given; "libCustLex.so" unless a test replaced it.
const std::string& custLexLibraryName();
/// Test hook: load another file (a stand-in library, or a path that does not exist) instead.
void setCustLexLibraryNameForTesting(std::string name);

/// Result of a binding failure, as the forwarding functions report it.
inline constexpr int kBindFailure = -2;

/// Fetches the custom words through GetZdyItemsSize and GetZdyItems. Returns 1 (words may be
/// empty: custom words off) or kBindFailure when the library or a function cannot be bound.
int fetchCustomWords(std::vector<std::string>* words);

/// Forwarders: CustLex's result, or kBindFailure.
int custLexAddWord(const char* code, const char* word);
/// CustLex's GetItemCode takes no size: it writes 7 bytes for every code of the word.
int custLexGetItemCode(const char* word, char* codes);
int custLexConvertA(const char* word, char* code, int capacity);

} // namespace wordseg
