#pragma once

#include "logic/CleaveSettings.h"

#include <QString>

#include <functional>

class CodeLookup;
class QTextDocument;

// The pre-split window's rules: separators between the words of a segmented
// text, the colouring of the shown text, the tag string of a saved example,
// and the example's companion tag file.
namespace PreSplit {

// Inserts a blank (tag "3") wherever the tag changes, so that every word,
// every run of symbols and every run of letters/digits is one blank-separated
// token. Nothing is inserted after the last character.
struct Separated {
    QString text;
    QString tags;
};
Separated insertSeparators(const QString& text, const QString& tags);

// Progress of a long colouring: (position, total).
using Progress = std::function<void(int, int)>;

// ColorPreSplitText: colours the document's characters by their tags. Without
// short-code hints character by character (word colours, symbol colour,
// letter/digit colour; word characters lose bold); with hints token by token,
// a word shown bold exactly when it has a short code. Characters with other
// tags (the separators) keep their format. The lookup may be null (no code
// database): then no word is bold.
void ColorPreSplitText(QTextDocument& document, const QString& tags, const CleaveSettings& settings,
                       CodeLookup* lookup, const Progress& progress = {});

struct SavedExample {
    QString text;         // without blanks
    QString tags;         // "0", "1", "2", "4", one per character
    QString unknownWords; // words without a code whose first character has one, each + " "
};

// The tags of an edited pre-split text (tokens separated by blanks): the
// parity alternates between consecutive coded tokens and restarts after a
// symbol or letter/digit token.
SavedExample tagsForSave(const QString& shownText, CodeLookup& lookup);

// The companion tag file of an example: the ".sav" extension (any letter
// case) replaced by ".ext"; any other name gets ".ext" appended, so the
// companion never replaces the example.
QString companionPath(const QString& examplePath);

// A companion holds one tag per character of a text of at most 2,000
// characters; a file larger than this is not one.
inline constexpr qint64 kMaxCompanionBytes = 1024 * 1024;

// The companion's content: the tag string in quotes, CR LF.
QByteArray companionContent(const QString& tags);
// Reads a companion's tag string back (the quoted string of its first line).
std::optional<QString> readCompanion(const QByteArray& content);

// Saves an example: the document as RTF and beside it the companion with the
// tags. False (with *error) when either cannot be written.
bool writeExample(const QTextDocument& document, const QString& tags, const QString& path,
                  QString* error);

} // namespace PreSplit
