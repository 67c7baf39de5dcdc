#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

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
class WordSegLibrary;

namespace CustomWords {

// The automatic code proposed for a custom word. The library codes a word
// from its leading characters that have a code and leaves the rest out, so
// a word with an uncoded character would be offered the code of a shorter
// word: for such a word no code is proposed, and `uncoded` names its first
// character without a code, for the learner to type one.
struct CodeProposal {
    QString code;    // empty: none to propose
    QString uncoded; // the first character without a code, or empty
};
// The automatic code of a text (empty when it has none), or nullopt when
// the library cannot tell.
using AutomaticCodeFn = std::function<std::optional<QString>(const QString& text)>;
CodeProposal proposeCode(const QString& word, const AutomaticCodeFn& automaticCode);
// The same with the segmentation library's Convert.
CodeProposal proposeCode(const QString& word, WordSegLibrary& library);

// What the dialogs show in place of a code for a word with an uncoded character.
QString noCodeNote(const QString& character);

} // namespace CustomWords

namespace CustomWords {

// The words of a segmented text (runs of equal word tags, two characters or
// more) that have no code, each once and followed by one blank: candidates
// for custom words.
QString uncodedWords(const QString& text, const QString& tags, CodeLookup& lookup);

// The pieces of a blank-separated word list, each once, in order.
QStringList distinctWords(const QString& words);

} // namespace CustomWords
