/*
 * Turns a typing test's per-character judgements into QTextEdit extra selections: right and wrong
 * runs coloured over the text, plus an underlined mark at the cursor. The judgements last drawn
 * are kept in m_judged, next to their selections cut into pieces of kPiece positions. update()
 * rebuilds only the pieces whose judgements differ, or every piece when the length or either
 * colour changed.
 */
#include "windows/TestOverlays.h"

#include "logic/CleaveSettings.h"

#include "platform/Colours.h"

#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

namespace {

// Selects document positions [from, to). Judgement i is drawn on document position i.
QTextCursor range(QTextDocument* document, size_t from, size_t to) {
    QTextCursor c(document);
    c.setPosition(int(from));
    c.setPosition(int(to), QTextCursor::KeepAnchor);
    return c;
}

} // namespace

// Each run of equal judgement becomes one selection, and None runs become none. With kPiece 16,
// piece 1 covers 16 to 31; if judgements there are Right, Right, Wrong, None, the result is [16,
// 18) right and [18, 19) wrong.
void TestOverlays::buildPiece(size_t piece, QTextDocument* document) {
    QList<QTextEdit::ExtraSelection>& runs = m_pieces[piece];
    runs.clear();
    // The last piece may be short: with 40 judgements, piece 2 ends at 40.
    const size_t last = std::min(m_judged.size(), (piece + 1) * kPiece);
    for (size_t i = piece * kPiece; i < last;) {
        size_t end = i + 1;
        while (end < last && m_judged[end] == m_judged[i])
            ++end;
        if (m_judged[i] != TypingSession::Judgement::None)
            runs.append({range(document, i, end),
                         m_judged[i] == TypingSession::Judgement::Right ? m_right : m_wrong});
        i = end;
    }
}

QList<QTextEdit::ExtraSelection> TestOverlays::update(const TypingSession& test,
                                                      const CleaveSettings& settings,
                                                      QTextDocument* document) {
    const std::vector<TypingSession::Judgement>& judged = test.judgements();
    const QColor right = Colours::fromBgr(settings.RightColor);
    const QColor wrong = Colours::fromBgr(settings.WrongColor);
    // A new text or a new test starts with fresh judgements of another
    // length or none at all; new colours change every piece.
    const bool afresh = judged.size() != m_judged.size() || right.rgb() != m_rightColour ||
                        wrong.rgb() != m_wrongColour;
    if (afresh) {
        m_right.setForeground(right);
        m_wrong.setForeground(wrong);
        m_rightColour = right.rgb();
        m_wrongColour = wrong.rgb();
        m_judged = judged;
        // The piece count rounds up: 40 judgements make (40 + 15) / 16 = 3 pieces, and no
        // judgements make none.
        m_pieces.assign((judged.size() + kPiece - 1) / kPiece, {});
        for (size_t p = 0; p < m_pieces.size(); ++p)
            buildPiece(p, document);
    } else {
        // The lengths are equal on this path, so each piece's slice can be compared and copied at
        // the same offsets.
        for (size_t p = 0; p < m_pieces.size(); ++p) {
            const size_t from = p * kPiece;
            const size_t to = std::min(judged.size(), from + kPiece);
            if (!std::equal(judged.begin() + long(from), judged.begin() + long(to),
                            m_judged.begin() + long(from))) {
                std::copy(judged.begin() + long(from), judged.begin() + long(to),
                          m_judged.begin() + long(from));
                buildPiece(p, document);
            }
        }
    }

    QList<QTextEdit::ExtraSelection> selections;
    for (const auto& runs : m_pieces)
        selections.append(runs);

    // The cursor mark: underlined on a light ground, in the colour the
    // character shows (its judgement, else its own). An overlay without a
    // colour of its own would not draw the character, nor its underline.
    if (test.markShown() && test.cursor() < test.length()) {
        const int at = test.cursor();
        QTextEdit::ExtraSelection mark{range(document, size_t(at), size_t(at) + 1), {}};
        switch (test.judgementAt(at)) {
        case TypingSession::Judgement::Right:
            mark.format.setForeground(right);
            break;
        case TypingSession::Judgement::Wrong:
            mark.format.setForeground(wrong);
            break;
        case TypingSession::Judgement::None: {
            // The character's own colour comes from the document. A character without a brush of
            // its own is drawn black.
            const QBrush own = mark.cursor.charFormat().foreground();
            mark.format.setForeground(own.style() == Qt::NoBrush ? QBrush(Qt::black) : own);
            break;
        }
        }
        mark.format.setFontUnderline(true);
        mark.format.setUnderlineColor(QColor(0x20, 0x60, 0xc0));
        mark.format.setBackground(QColor(0xff, 0xe8, 0x8c));
        selections.append(mark);
    }
    return selections;
}
