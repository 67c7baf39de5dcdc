/*
 * Turns a file into a segmented test text. readCleaned reads the file and clean() filters its
 * characters and caps their count. segment() asks the library for one tag per character, then
 * normalise() converts symbols to full width. It also removes filtered characters from text and
 * tags together, so the two strings stay aligned character for character.
 */
#include "logic/OpenText.h"

#include "logic/WordSegLibrary.h"

#include "platform/GbkText.h"
#include "platform/TextFile.h"

#include <QSet>

namespace OpenText {

QString clean(const QString& text) {
    QString out;
    out.reserve(std::min<qsizetype>(text.size(), kMaxCharacters));
    // The cap is checked in the loop condition, so reading stops as soon as 2000 characters are
    // kept.
    for (qsizetype i = 0; i < text.size() && out.size() < kMaxCharacters; ++i) {
        const QChar c = text.at(i);
        switch (c.unicode()) {
        case '\'':
        case '"':
        case '\t':
        case ' ':
        case '\r':
        case '\n':
            continue;
        default:
            break;
        }
        if (c.isSurrogate())
            continue; // outside the Basic Multilingual Plane, never in GBK
        // The unified ideographs of GBK's range need no converter.
        const bool plainIdeograph = c.unicode() >= 0x4E00 && c.unicode() <= 0x9FA5;
        // ASCII is always kept. Any other character outside the ideograph range is kept only when
        // GbkText::encode accepts it alone.
        if (c.unicode() >= 0x80 && !plainIdeograph && !GbkText::encode(QString(c)))
            continue;
        out += c;
    }
    return out;
}

QChar toFullWidth(QChar c) {
    // Example: "!" (0x21) becomes 0xFF01 and "~" (0x7E) becomes 0xFF5E.
    if (c.unicode() >= 0x21 && c.unicode() <= 0x7E)
        return QChar(char16_t(c.unicode() - 0x21 + 0xFF01));
    if (c.unicode() == 0x20)
        return QChar(0x3000);
    return c;
}

Segmented normalise(const QString& text, const QString& tags, bool filterSymbols,
                    const QStringList& filterSymbolList, bool filterAlnum) {
    Segmented s{text, tags};
    // Characters beyond the shorter of the two strings are never tagged as symbols or filtered.
    const qsizetype n = std::min(s.text.size(), s.tags.size());

    // Every character that is tagged a symbol somewhere turns full-width
    // wherever it stands.
    QSet<QChar> symbols;
    for (qsizetype i = 0; i < n; ++i) {
        if (s.tags.at(i) == QLatin1Char('2'))
            symbols.insert(s.text.at(i));
    }
    for (QChar& c : s.text) {
        if (symbols.contains(c))
            c = toFullWidth(c);
    }
    // This runs after the full-width pass, so the "." that replaces a middle dot stays half-width.
    s.text.replace(QChar(0x00B7), QLatin1Char('.'));

    // With both filters off, "[" keeps its form and nothing is removed.
    if (!filterSymbols && !filterAlnum)
        return s;
    QStringList wide;
    if (filterSymbols) {
        for (const QString& symbol : filterSymbolList) {
            QString w = symbol;
            for (QChar& c : w)
                c = toFullWidth(c);
            wide << w;
        }
    }
    // Dropped characters are marked with a blank in both strings; the removals below then shorten
    // text and tags at the same positions. This works because clean() leaves no other blanks.
    for (qsizetype i = 0; i < n; ++i) {
        const QChar tag = s.tags.at(i);
        const bool drop =
            (tag == QLatin1Char('2') && filterSymbols && wide.contains(QString(s.text.at(i)))) ||
            (tag == QLatin1Char('4') && filterAlnum);
        if (drop) {
            s.text[i] = QLatin1Char(' ');
            s.tags[i] = QLatin1Char(' ');
        }
    }
    // Catches any "[" that the symbol pass did not convert, because it was not tagged "2".
    s.text.replace(QLatin1Char('['), QChar(0xFF3B));
    s.text.remove(QLatin1Char(' '));
    s.tags.remove(QLatin1Char(' '));
    return s;
}

std::optional<QString> readCleaned(const QString& path, QString* error) {
    const auto contents = TextFile::read(path, error);
    if (!contents)
        return std::nullopt;
    return clean(contents->text);
}

std::optional<Segmented> segment(const QString& text, WordSegLibrary& library,
                                 const QString& folder, bool filterSymbols,
                                 const QStringList& filterSymbolList, bool filterAlnum,
                                 QString* error) {
    QString why;
    // Segmentation failure stops the open. The library's reason is carried into the message.
    const auto tags = library.divideSentence(folder, text, &why);
    if (!tags) {
        if (error)
            *error = QStringLiteral("分词程序无法运行，文本没有分词（%1）。").arg(why);
        return std::nullopt;
    }
    return normalise(text, *tags, filterSymbols, filterSymbolList, filterAlnum);
}

QString tooShortMessage() {
    return QStringLiteral("此文件中的汉字太少，不适于进行分词测试！");
}

QString nothingChosenMessage() {
    return QStringLiteral("请先选择文件再打开！");
}

} // namespace OpenText
