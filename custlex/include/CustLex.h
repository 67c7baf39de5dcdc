/*
 * CustLex: the custom-word store shared with the Tessel input method, and the
 * automatic Tessel code of a word.
 *
 * The custom words live in the text file $XDG_DATA_HOME/vmrk/2006Jt/ZDYGBK.TXT
 * (XDG_DATA_HOME defaults to ~/.local/share) and, while some process holds
 * them, in a POSIX shared-memory region private to the user (mode 0600; when
 * another user holds its usual name, under a private name recorded in
 * ZDYGBK.TXT.region). Every change is made under a lock shared by all
 * processes and written back to the file at once (the file is replaced
 * atomically). Only regular files are read: a FIFO or device in a file's
 * place makes the call fail at once. The code index JtAutoZIndex.dat is read
 * from <folder of libCustLex.so>/../share/custlex/.
 *
 * Encodings: "wide" strings are NUL-terminated UTF-16 (char16_t, native byte
 * order); "byte" strings are NUL-terminated GBK (code page 936). Custom codes
 * are 1 to 6 ASCII digits; they are stored in a 6-byte field padded with
 * spaces on the right, and that field is what GetItemCode hands back.
 *
 * Ownership: every pointer belongs to the caller and is only used during the
 * call. Output buffers are filled up to the limits given below.
 *
 * Results: every function returns a signed 32-bit int; -1 means failure
 * (missing or null arguments, unreadable store, no code index...) unless a
 * function says otherwise. No function prints, throws or aborts. All functions
 * may be called from any thread; calls are serialised inside the library.
 */
#ifndef CUSTLEX_H
#define CUSTLEX_H

#include <stdint.h>

#include <uchar.h>

#define CUSTLEX_CHAR16 char16_t

#if defined(__cplusplus)
extern "C" {
#endif

#define CUSTLEX_API __attribute__((visibility("default")))

/*
 * Adds the record (code, word). The word loses one trailing CR LF, CR or LF
 * and is cut to its first 20 characters. Creates the store's folder (0700),
 * the file and the shared region when they are missing; the region then stays
 * held by the calling process until it exits.
 * Returns 0 added, 1 the same code and word are already stored (nothing
 * changed), -1 failure with nothing written: a null or empty argument, a code
 * that is not 1 to 6 ASCII digits, a word that is empty after stripping,
 * contains a line break or cannot be written in GBK, a store file without its
 * end marker or with a damaged record, or a store that cannot grow further.
 */
CUSTLEX_API int32_t AddWord(const CUSTLEX_CHAR16* code, const CUSTLEX_CHAR16* word);

/*
 * Deletes the record (code, word). The word is taken whole: a word that still
 * carries its CR LF does not match the record AddWord stored for it.
 * Works only while the shared region exists (some process holds it).
 * Returns 0 deleted, -1 no region, not found or failure.
 */
CUSTLEX_API int32_t DeleteWord(const CUSTLEX_CHAR16* code, const CUSTLEX_CHAR16* word);

/*
 * Replaces the code of the record (oldCode, word) by newCode. The word is
 * stripped and cut as by AddWord. newCode must be 1 to 6 ASCII digits.
 * Works only while the shared region exists.
 * Returns 0 changed, -1 no region, not found or failure.
 */
CUSTLEX_API int32_t ModifyWord(const CUSTLEX_CHAR16* oldCode, const CUSTLEX_CHAR16* word,
                               const CUSTLEX_CHAR16* newCode);

/*
 * Tests for the record (code, word); the word is stripped and cut as by
 * AddWord. Works only while the shared region exists.
 * Returns 1 found, 0 not found (an empty code or word is never found),
 * -1 a null argument or no region.
 */
CUSTLEX_API int32_t WordExist(const CUSTLEX_CHAR16* code, const CUSTLEX_CHAR16* word);

/*
 * The number of bytes GetZdyItems writes: the sum of (word bytes + 2) over the
 * records. Reads the region, or the file when no region exists.
 * Returns the size (0 for an empty store), -1 when neither can be read.
 */
CUSTLEX_API int32_t GetZdyItemsSize(void);

/*
 * Writes every custom word, in stored order, as GBK followed by CR LF into
 * buffer (size bytes; nothing terminates the text).
 * Returns the number of words written; 0 when they do not all fit (the buffer
 * content is then unusable) or the store is empty; -1 on failure.
 */
CUSTLEX_API int32_t GetZdyItems(char* buffer, int32_t size);

/*
 * The number of records whose word is exactly the GBK bytes of word.
 * Returns the count, -1 on failure.
 */
CUSTLEX_API int32_t GetItemCount(const char* word);

/*
 * For every record whose word is exactly word (GBK), in stored order, writes
 * the 6-byte code field followed by a NUL (7 bytes) into codes. The buffer's
 * size is not passed: it must hold 7 bytes per record of the word at the
 * moment of this call. Returns the number of codes written, -1 on failure.
 *
 * GetItemCount then GetItemCode is not one operation. Each call reads the
 * store on its own; when another process or thread adds a code for the same
 * word between the two calls (the input method, the custlex command, another
 * program), GetItemCode writes 7 bytes more per added code than the count
 * said, past the end of a buffer sized from that count. The custom words
 * belong to the user's whole session, so a caller cannot rule such a writer
 * out, and nothing in this pair can make it safe. Leave room for codes added
 * meanwhile (one word rarely has more than a few: for example
 * 7 * (count + 16) bytes); a result above the number of codes the buffer
 * holds means memory after it was overwritten. Programs built with the
 * library's sources use custlex::Lexicon::itemCodes, which counts and copies
 * in one reading.
 */
CUSTLEX_API int32_t GetItemCode(const char* word, char* codes);

/*
 * The automatic Tessel code of word, written into code as UTF-16 digits and a
 * NUL; capacity counts char16_t units and must leave room for the NUL.
 * word is cut at its first CR LF, and that cut is written back into word.
 * The last argument is ignored. Returns the number of digits (at most 6), -1
 * when the code index cannot be read, the word is empty, its first character
 * has no code, or the code and its NUL do not fit.
 */
CUSTLEX_API int32_t Convert(CUSTLEX_CHAR16* word, CUSTLEX_CHAR16* code, int32_t capacity,
                            int32_t reserved);

/*
 * As Convert for a GBK word (fewer than 50 characters); code receives ASCII
 * digits and a NUL within capacity bytes. Returns Convert's result; -1 also
 * when the word has 50 or more characters or the code does not fit.
 */
CUSTLEX_API int32_t ConvertA(const char* word, char* code, int32_t capacity);

#if defined(__cplusplus)
}
#endif

#endif
