/*
 * Paints a display document from a tag string that holds one tag per character. '0' and '1' take
 * the two alternating word colours, '2' the symbol colour and '4' the letter/digit colour, all
 * from CleaveSettings; any other tag leaves its characters' format untouched. paint walks the text
 * token by token, merges one character format per token inside a single edit block, and reports
 * progress after each token. count tallies the kinds of character from the tags, and ColorTestText
 * chooses between paint and plain black text before counting.
 */
#include "logic/TagColouring.h"

#include "logic/CodeLookup.h"

#include "platform/Colours.h"

#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <optional>

namespace TagColouring {

QString kaiFamily() {
    return QStringLiteral("楷体_GB2312");
}

void paint(QTextDocument& document, const QString& tags, const CleaveSettings& settings,
           CodeLookup* lookup, Display display, const Progress& progress) {
    // With no tags, nothing is painted and no progress is reported.
    const int n = int(tags.size());
    if (n == 0)
        return;
    // Painting stops at the shorter of the tag string and the text, so extra tags or extra
    // characters are ignored.
    const int length = document.characterCount() - 1; // without the final paragraph mark
    // Returns the BGR colour kept in the settings for a tag, or nullopt for a tag that is not
    // painted.
    auto colourOf = [&settings](QChar tag) -> std::optional<quint32> {
        switch (tag.unicode()) {
        case '0':
            return settings.AltColor1;
        case '1':
            return settings.AltColor2;
        case '2':
            return settings.SymbolColor;
        case '4':
            return settings.AlnumColor;
        default:
            return std::nullopt;
        }
    };
    const bool symbolRuns = display == Display::Test;

    QTextCursor cursor(&document);
    cursor.beginEditBlock();
    int i = 0;
    while (i < n && i < length) {
        const QChar t = tags.at(i);
        int tokenLength = 1;
        // Runs of equal tags become one token only when short-code hints are on, and runs of
        // symbols only on the test display. For tags "0011222" with hints on the test display, the
        // tokens are "00", "11" and "222"; on the pre-split display they are "00", "11", "2", "2",
        // "2". Without hints, every character is a token of its own.
        if (settings.NeedShortCodeHint && (t != QLatin1Char('2') || symbolRuns)) {
            while (i + tokenLength < n && tags.at(i + tokenLength) == t)
                ++tokenLength;
        }
        // Clipped so that the selection never passes the end of the text.
        tokenLength = std::min(tokenLength, length - i);
        if (const auto colour = colourOf(t)) {
            cursor.setPosition(i);
            cursor.setPosition(i + tokenLength, QTextCursor::KeepAnchor);
            QTextCharFormat format;
            format.setForeground(Colours::fromBgr(*colour));
            const bool word = t == QLatin1Char('0') || t == QLatin1Char('1');
            if (word && settings.NeedShortCodeHint) {
                // The selected token text is the word that is looked up. It is bold exactly when
                // its short-code entry is not empty; a null lookup leaves every word at normal
                // weight.
                const bool hasShortCode =
                    lookup && !lookup->shortCodeEntry(cursor.selectedText()).isEmpty();
                format.setFontWeight(hasShortCode ? QFont::Bold : QFont::Normal);
            } else if (word) {
                // The existing weight is read before the new format is merged, so a word character
                // that was heavier than normal on the test display gets the brush font.
                if (display == Display::Test && cursor.charFormat().fontWeight() > QFont::Normal)
                    format.setFontFamilies(QStringList{kaiFamily()});
                format.setFontWeight(QFont::Normal);
            }
            // Merging keeps the properties the format does not set, such as the size.
            cursor.mergeCharFormat(format);
        }
        i += tokenLength;
        // i counts the characters painted so far and n is the number of tags. If the text is
        // shorter than the tags, the last call reports i below n.
        if (progress)
            progress(i, n);
    }
    cursor.endEditBlock();
}

Counts count(const QString& tags) {
    Counts c;
    for (const QChar t : tags) {
        if (t == QLatin1Char('2'))
            ++c.symbols;
        else if (t == QLatin1Char('4'))
            ++c.alnum;
    }
    // Everything that is neither '2' nor '4' counts as hanzi, including '0', '1' and any other
    // tag.
    c.hanzi = int(tags.size()) - c.symbols - c.alnum;
    return c;
}

Counts ColorTestText(QTextDocument& document, const QString& tags, const CleaveSettings& settings,
                     CodeLookup* lookup, const Progress& progress) {
    if (tags.isEmpty())
        return {};
    if (settings.NeedSplitting) {
        paint(document, tags, settings, lookup, Display::Test, progress);
    } else {
        // The whole range up to the shorter of the tags and the text becomes black at normal
        // weight, with a single progress call of (n, n).
        QTextCursor cursor(&document);
        cursor.setPosition(0);
        cursor.setPosition(std::min(int(tags.size()), document.characterCount() - 1),
                           QTextCursor::KeepAnchor);
        QTextCharFormat format;
        format.setForeground(QColor(Qt::black));
        format.setFontWeight(QFont::Normal);
        cursor.mergeCharFormat(format);
        if (progress)
            progress(int(tags.size()), int(tags.size()));
    }
    return count(tags);
}

} // namespace TagColouring
