#pragma once

#include "logic/TypingSession.h"

#include <QList>
#include <QRgb>
#include <QTextEdit>

#include <vector>

struct CleaveSettings;
class QTextDocument;

// What the test display shows over its text while a test runs: the judged
// characters in the right and wrong colours, and the cursor mark. The text
// itself stays as it was before the test, so a typed character costs no new
// layout of the text.
//
// The overlays are kept in pieces of kPiece positions, each a list of runs of
// equal judgements; update() builds anew only the pieces whose judgements
// changed since the last call (all of them after a new text, a new test or
// new colours). The text box repaints only the overlays that changed, so a
// typed character repaints a piece of its line and the mark.
class TestOverlays {
public:
    static constexpr size_t kPiece = 16;

    // The overlays for the test's state now, for QTextEdit::setExtraSelections.
    QList<QTextEdit::ExtraSelection>
    update(const TypingSession& test, const CleaveSettings& settings, QTextDocument* document);

private:
    void buildPiece(size_t piece, QTextDocument* document);

    std::vector<TypingSession::Judgement> m_judged; // as the pieces show them
    std::vector<QList<QTextEdit::ExtraSelection>> m_pieces;
    QTextCharFormat m_right;
    QTextCharFormat m_wrong;
    QRgb m_rightColour = 0;
    QRgb m_wrongColour = 0;
};
