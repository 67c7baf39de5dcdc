// wordseg: Chinese word segmentation for the Tessel teaching suite.
//
// All text crossing this interface is a NUL-terminated GBK (code page 936) byte string. A
// character is two bytes when its first byte is 0x80 or above, one byte otherwise. Result
// buffers belong to the caller. Every function returns a signed 32-bit int and never throws.
//
// The library keeps no state between calls. The custom-word functions and DivideSentence load
// the custom-word library "libCustLex.so" by name (dlopen) on every call that needs it and
// release it (dlclose) before they return. Calls must not overlap.
#ifndef WORDSEG_H
#define WORDSEG_H

#ifdef __cplusplus
extern "C" {
#endif

#if defined(__GNUC__)
#define WORDSEG_EXPORT __attribute__((visibility("default")))
#else
#define WORDSEG_EXPORT
#endif

/// Splits a GBK text into words.
///
/// dir:  folder holding "newnumber.dat", "newdata.dat" and "qiyi_qx.dat", with its trailing
///       "/"; the file names are appended as they are.
/// text: the GBK text, any length.
/// tags: caller buffer of at least strlen(text) + 1 bytes. Receives one tag per character and
///       a NUL: '0'/'1' alternate from Chinese word to Chinese word (the first word of every
///       call is '0'), '2' marks a symbol (full-width A1-A3 character or ASCII punctuation),
///       '4' an ASCII letter or digit.
///
/// Every call reads the dictionary files and the custom words afresh (into storage kept from
/// the previous call), so a change to any of them is seen by the next call. Returns 1 on
/// success; -1 when a dictionary file is missing, broken, not a regular file or changed while
/// it was read, when libCustLex.so or one of its functions cannot be bound, or when any
/// argument is NULL. On -1 the tag buffer is not touched. A missing "qiyi_qx.dat" is not an
/// error: the text is then segmented without the ambiguity table.
WORDSEG_EXPORT int DivideSentence(const char* dir, const char* text, char* tags);

/// Adds a custom word with its code through libCustLex.so (both GBK, converted to UTF-16).
/// Returns CustLex's result: 0 added, 1 already present, -1 failure; -2 when the library or its
/// AddWord cannot be bound; -1 also when a string is not valid GBK.
WORDSEG_EXPORT int AddWord(const char* code, const char* word);

/// Lists the custom codes of exactly this word through libCustLex.so: each code is written to
/// codes as 7 bytes (the 6-byte space-padded code and a NUL). Returns the number of codes, -1
/// when the custom words cannot be read, -2 when the library or its GetItemCode cannot be bound.
/// CustLex's GetItemCode takes no size, so capacity is not passed on: 7 bytes are written for
/// every code of the word, and codes must have room for all of them.
WORDSEG_EXPORT int GetItemCode(const char* word, char* codes, int capacity);

/// Computes the automatic Tessel code of a word through libCustLex.so (ConvertA). Returns the
/// number of digits (written to code as ASCII and a NUL), -1 when no code can be formed, -2
/// when the library or its ConvertA cannot be bound.
WORDSEG_EXPORT int Convert(const char* word, char* code, int capacity);

#ifdef __cplusplus
}
#endif

#endif
