/*
 * Rules for the pre-split window. insertSeparators spaces a segmented text for display, and
 * ColorPreSplitText hands the colouring to TagColouring. tagsForSave turns the edited,
 * blank-separated text back into text and tags through the code lookup. writeExample saves the RTF
 * and then a ".ext" companion holding the tags, which readCompanion parses back.
 */
#include "logic/PreSplit.h"

#include "logic/CodeLookup.h"
#include "logic/RtfText.h"
#include "logic/TagColouring.h"
#include "platform/TextFile.h"

#include <QHash>
#include <QTextDocument>

namespace PreSplit {

namespace {

bool isAsciiAlnum(QChar c) {
    // ASCII only: full-width letters and digits do not count.
    const char16_t u = c.unicode();
    return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9');
}

} // namespace

Separated insertSeparators(const QString& text, const QString& tags) {
    Separated s;
    const qsizetype n = std::min(text.size(), tags.size());
    s.text.reserve(n * 2);
    s.tags.reserve(n * 2);
    for (qsizetype k = 0; k < n; ++k) {
        s.text += text.at(k);
        s.tags += tags.at(k);
        // Example: text "我们，" with tags "002" becomes "我们 ，" with tags "0032".
        if (k + 1 < n && tags.at(k) != tags.at(k + 1)) {
            s.text += QLatin1Char(' ');
            s.tags += QLatin1Char('3');
        }
    }
    return s;
}

void ColorPreSplitText(QTextDocument& document, const QString& tags, const CleaveSettings& settings,
                       CodeLookup* lookup, const Progress& progress) {
    TagColouring::paint(document, tags, settings, lookup, TagColouring::Display::PreSplit,
                        progress);
}

SavedExample tagsForSave(const QString& shownText, CodeLookup& lookup) {
    SavedExample saved;
    // Starts at -1 so the first coded token gets 0. After a symbol (2) or letter/digit token (4)
    // the next coded token gets 1. Example: tokens "我们", "，", "好" are tagged 0, 2, 1.
    int parity = -1;
    // SkipEmptyParts keeps every token non-empty, so w.at(0) below is always valid.
    const QStringList tokens = shownText.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QStringList looked;
    for (const QString& w : tokens) {
        if (!isAsciiAlnum(w.at(0)))
            looked << w;
    }
    // A text repeats its words and symbols: every distinct one is looked up
    // once, all together.
    lookup.prefetch(looked);
    QHash<QString, QString> codes;
    // Memoises codes, so each distinct text is asked of GetWordCode once per call.
    const auto codeOf = [&](const QString& text) {
        auto it = codes.constFind(text);
        if (it == codes.constEnd())
            it = codes.insert(text, lookup.GetWordCode(text).code);
        return *it;
    };
    for (const QString& w : tokens) {
        const QChar first = w.at(0);
        QChar tag;
        if (isAsciiAlnum(first)) {
            tag = QLatin1Char('4');
            parity = 4;
        } else {
            const QString code = codeOf(w);
            // A token counts as coded when it or its first character has a code; otherwise it is a
            // symbol. The parity is advanced before this check and then overwritten with 2.
            const bool firstCoded = !code.isEmpty() || !codeOf(QString(first)).isEmpty();
            parity = (parity + 1) % 2;
            if (!firstCoded) {
                tag = QLatin1Char('2');
                parity = 2;
            } else {
                if (code.isEmpty())
                    saved.unknownWords += w + QLatin1Char(' ');
                tag = QLatin1Char(char('0' + parity));
            }
        }
        saved.text += w;
        // One tag per character of the token, so the tags match the blank-free text.
        saved.tags += QString(w.size(), tag);
    }
    return saved;
}

QString companionPath(const QString& examplePath) {
    if (examplePath.endsWith(QStringLiteral(".sav"), Qt::CaseInsensitive)) {
        // Only an all-capital "SAV" gives "EXT". Examples: "a.sav" gives "a.ext", "A.SAV" gives
        // "A.EXT", and "a.Sav" gives "a.ext".
        const bool upper = examplePath.right(3) == QStringLiteral("SAV");
        return examplePath.left(examplePath.size() - 3) +
               (upper ? QStringLiteral("EXT") : QStringLiteral("ext"));
    }
    return examplePath + QStringLiteral(".ext");
}

QByteArray companionContent(const QString& tags) {
    return '"' + tags.toLatin1() + "\"\r\n";
}

std::optional<QString> readCompanion(const QByteArray& content) {
    const qsizetype open = content.indexOf('"');
    if (open < 0)
        return std::nullopt;
    const qsizetype close = content.indexOf('"', open + 1);
    if (close < 0)
        return std::nullopt;
    const QByteArray tags = content.mid(open + 1, close - open - 1);
    // Any character other than 0, 1, 2 or 4 rejects the content, including the separator tag 3. An
    // empty quoted string gives empty tags.
    for (char c : tags) {
        if (c != '0' && c != '1' && c != '2' && c != '4')
            return std::nullopt;
    }
    return QString::fromLatin1(tags);
}

bool writeExample(const QTextDocument& document, const QString& tags, const QString& path,
                  QString* error) {
    // The companion is written only after the RTF save succeeds. A companion failure leaves the
    // RTF already written.
    return RtfText::save(document, path, error) &&
           TextFile::write(companionPath(path), companionContent(tags), error);
}

} // namespace PreSplit
