// Binding of the custom-word library libCustLex.so, loaded by name on every call that needs it.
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
int custLexGetItemCode(const char* word, char* codes, int capacity);
int custLexConvertA(const char* word, char* code, int capacity);

} // namespace wordseg
