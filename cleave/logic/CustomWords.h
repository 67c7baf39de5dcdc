#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Adding custom words: reading a word list for picking, and the checks a
// word and its code pass before they go to the custom-word store.
namespace CustomWords {

inline constexpr int kMaxWordCharacters = 20;
inline constexpr int kMaxCodeDigits = 6;

// The words of a word-list file (*.fcr, GBK): one quoted field a line ("word"
// CR LF); an unquoted line gives its fields between commas. Empty fields are
// left out.
QStringList readWordList(const QByteArray& bytes);

// Why the store must not take this word and code (a message for the
// learner), or an empty string when it may: a code of 1 to 6 digits, a word
// of 1 to 20 characters without blanks, every character storable in GBK.
QString refusal(const QString& word, const QString& code);

// The message for an AddWord result (0 added, 1 already stored, -1 store
// not opened, anything else: the custom-word library is not available).
QString resultMessage(int result, const QString& word);

} // namespace CustomWords

class CodeLookup;

namespace CustomWords {

// The words of a segmented text (runs of equal word tags, two characters or
// more) that have no code, each once and followed by one blank: candidates
// for custom words.
QString uncodedWords(const QString& text, const QString& tags, CodeLookup& lookup);

// The pieces of a blank-separated word list, each once, in order.
QStringList distinctWords(const QString& words);

} // namespace CustomWords
