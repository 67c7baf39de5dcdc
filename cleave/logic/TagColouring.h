#pragma once

#include "logic/CleaveSettings.h"

#include <QString>

#include <functional>

class CodeLookup;
class QTextDocument;

// Painting a display from its tag string: the two alternating word colours,
// the symbol colour and the letter/digit colour, and bold for the words that
// have a short code. The pre-split window and the typing test share it; they
// differ only in the two points of `Display`.
namespace TagColouring {

enum class Display {
    // With short-code hints every symbol is a token of its own.
    PreSplit,
    // With short-code hints a run of symbols is one token; without them a
    // bold word character also gets the display's brush font back.
    Test,
};

// Progress of a long painting: (position, total).
using Progress = std::function<void(int, int)>;

// Without short-code hints the characters are painted one by one (word
// characters lose bold); with them token by token (a run of equal tags), a
// word shown bold exactly when it has a short code (its row in jmzici).
// Characters with other tags (the pre-split separators) keep their format.
// The lookup may be null (no code database): then no word is bold.
void paint(QTextDocument& document, const QString& tags, const CleaveSettings& settings,
           CodeLookup* lookup, Display display, const Progress& progress = {});

// The characters of a text by kind, from its tags: symbols ("2"),
// letters/digits ("4") and the rest, counted as Chinese characters.
struct Counts {
    int hanzi = 0;
    int symbols = 0;
    int alnum = 0;
};
Counts count(const QString& tags);

// ColorTestText: paints the typing test's display (as paint() with
// Display::Test; with NeedSplitting off the whole text black and not bold)
// and counts the text's characters by kind.
Counts ColorTestText(QTextDocument& document, const QString& tags, const CleaveSettings& settings,
                     CodeLookup* lookup, const Progress& progress = {});

// The family of the display's brush font.
QString kaiFamily();

} // namespace TagColouring
