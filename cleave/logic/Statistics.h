#pragma once

#include "logic/KeyCounts.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <optional>

class CleaveState;
class CodeLookup;

// The statistics of the text in the test window and of what the learner
// typed, computed into the program state: the steps of the result dialog's
// detailed statistics, the key-count dialogs and the statistics report. The
// windows and the command line share them.
namespace Statistics {

// The detailed statistics asked for the first time: the character table,
// and the word table when the word list has not built it yet.
void buildTextStatistics(CleaveState& state, CodeLookup* lookup);

// What the detailed statistics show of the learner (and keep for the report).
struct LearnerFigures {
    int total = 0;
    // Without typed characters only the total is set.
    bool typed = false;
    std::array<int, 5> units{};
    int keys = 0;
    QString average; // "###0.00"
};
LearnerFigures learnerFigures(CleaveState& state);

// The whole-text key counts (sets textKeyCounts and textKeysDone).
KeyCountArray textKeys(CleaveState& state);

// The typed-text key counts: nullopt when nothing was typed (the state is
// then untouched). The typed text is segmented and its tables built only
// when userKeysDone is clear.
std::optional<KeyCountArray> userKeys(CleaveState& state, CodeLookup* lookup);

// The statistics report can be written once the result or the detailed
// statistics were shown.
bool reportReady(const CleaveState& state);
QString reportNotReadyMessage();
// The report's bytes: GBK text with CR LF line ends.
QByteArray report(const CleaveState& state);

// A text as the test window holds it right after opening: its characters,
// tags and counts, nothing typed or computed yet.
void takeOpenedText(CleaveState& state, const QString& text, const QString& tags);

// For the command line: opens a text file as the open dialog does (both
// filters on), computes the whole-text statistics and key counts and writes
// the report as the test window would right after the text was opened.
bool reportForFile(CleaveState& state, const QString& textPath, const QString& reportPath,
                   QString* error);

} // namespace Statistics
