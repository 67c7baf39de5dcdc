/*
 * Converts a Qt rich-text document to and from RTF bytes by way of the rtf library's run model,
 * and saves and loads such files. toRtf walks the blocks and fragments, turns each fragment's
 * character format into an rtf::CharFormat, and collects the font families into a numbered table.
 * Paragraph breaks travel as "\n" characters inside the runs. fromRtf does the reverse and splits
 * run text at "\n" into new blocks. load caps the file size at the rtf library's input limit
 * before parsing, and errorText turns each parser failure into a sentence for the user.
 */
#include "logic/RtfText.h"

#include "platform/TextFile.h"
#include "platform/UserFile.h"
#include "rtf/Rtf.h"

#include "platform/Colours.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace RtfText {

namespace {

// Copies the UTF-16 code units unchanged, because QString and char16_t share the 16-bit layout; a
// surrogate pair stays a pair.
std::u16string toU16(const QString& s) {
    return std::u16string(reinterpret_cast<const char16_t*>(s.utf16()), size_t(s.size()));
}

QString fromU16(const std::u16string& s) {
    return QString::fromUtf16(s.data(), qsizetype(s.size()));
}

// Error::None and any unlisted value give an empty string.
QString errorText(rtf::Error error) {
    switch (error) {
    case rtf::Error::NotRtf:
        return QStringLiteral("这不是RTF格式的文件。");
    case rtf::Error::Unbalanced:
        return QStringLiteral("文件中的括号不配对，文件已损坏。");
    case rtf::Error::Truncated:
        return QStringLiteral("文件不完整（在中途截断），文件已损坏。");
    case rtf::Error::Binary:
        return QStringLiteral("文件中含有二进制数据，不是RTF文本。");
    case rtf::Error::Malformed:
        return QStringLiteral("文件中有错误的控制字，文件已损坏。");
    case rtf::Error::TooDeep:
        return QStringLiteral("文件的嵌套层次太深，文件已损坏。");
    case rtf::Error::TooLarge:
        return QStringLiteral("文件太大，不是分词例文。");
    case rtf::Error::None:
        break;
    }
    return QString();
}

} // namespace

QByteArray toRtf(const QTextDocument& document) {
    rtf::Document out;
    QStringList families;
    // Returns the family's index in `families` and appends the family when it is first seen, so
    // the numbers run densely from 0 in order of first use. For example, families A, B, A give 0,
    // 1, 0.
    auto fontNumber = [&](const QString& family) {
        qsizetype i = families.indexOf(family);
        if (i < 0) {
            families << family;
            i = families.size() - 1;
        }
        return int(i);
    };
    // The default family is registered before any fragment, so it always gets number 0.
    fontNumber(document.defaultFont().family());

    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        // A paragraph break is a "\n" that carries the previous run's format, so fromRtf can split
        // the text there. Nothing is written before the first block, and an empty output uses the
        // default format.
        if (block != document.begin())
            out.append(u"\n", out.runs.empty() ? rtf::CharFormat{} : out.runs.back().format);
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat f = fragment.charFormat();
            rtf::CharFormat format;
            // Only an explicit brush sets a colour; otherwise the run keeps rtf::CharFormat's
            // default colour.
            if (f.foreground().style() != Qt::NoBrush) {
                format.colour = Colours::toBgr(f.foreground().color());
            }
            // Weights of Bold and above count as bold, so DemiBold is written as normal.
            format.bold = f.fontWeight() >= QFont::Bold;
            format.italic = f.fontItalic();
            format.underline = f.fontUnderline();
            const QStringList fs = f.fontFamilies().toStringList();
            // Only the first of the fragment's families is kept; a fragment with none gets the
            // default family.
            format.font = fontNumber(!fs.isEmpty() ? fs.first() : document.defaultFont().family());
            const double points =
                f.fontPointSize() > 0 ? f.fontPointSize() : document.defaultFont().pointSizeF();
            // Rounds to the nearest half point: 10.5 pt gives 21.5, which becomes 21, and 12.3 pt
            // gives 25.1, which becomes 25. A size that is not positive, such as the -1 that a
            // pixel-sized font reports, is written as 24, which is 12 pt.
            format.halfPoints = points > 0 ? int(points * 2 + 0.5) : 24;
            out.append(toU16(fragment.text()), format);
        }
    }
    // The font table is filled only after all fragments have been read, so it lists every family
    // that was used.
    for (int i = 0; i < families.size(); ++i)
        out.fonts.push_back({i, toU16(families[i]), 134});
    const std::string bytes = rtf::write(out);
    return QByteArray(bytes.data(), qsizetype(bytes.size()));
}

bool fromRtf(const QByteArray& bytes, QTextDocument& document, QString* error) {
    rtf::Error e = rtf::Error::None;
    const auto parsed = rtf::read(std::string_view(bytes.constData(), size_t(bytes.size())), &e);
    if (!parsed) {
        if (error)
            *error = errorText(e);
        return false;
    }
    // The document is cleared only after a successful parse, so malformed bytes leave it
    // unchanged.
    document.clear();
    QTextCursor cursor(&document);
    // The whole import is one edit block, so it forms a single undo step.
    cursor.beginEditBlock();
    for (const rtf::Run& run : parsed->runs) {
        QTextCharFormat f;
        // Runs with the automatic colour get no foreground and take the document's default text
        // colour.
        if (run.format.colour != rtf::kAutoColour) {
            f.setForeground(Colours::fromBgr(run.format.colour));
        }
        f.setFontWeight(run.format.bold ? QFont::Bold : QFont::Normal);
        f.setFontItalic(run.format.italic);
        f.setFontUnderline(run.format.underline);
        // Linear search of the font table. If several entries share the number, the last one with
        // a non-empty name wins; if none matches, no family is set.
        for (const rtf::Font& font : parsed->fonts) {
            if (font.number == run.format.font && !font.name.empty())
                f.setFontFamilies(QStringList{fromU16(font.name)});
        }
        // For example, 21 half points become 10.5 pt.
        f.setFontPointSize(run.format.halfPoints / 2.0);
        const QString text = fromU16(run.text);
        // "a\nb" splits into "a" and "b": "a" is inserted, then a new block, then "b". A trailing
        // "\n" leaves an empty last piece, so a new empty block is still created.
        const QStringList paragraphs = text.split(QLatin1Char('\n'));
        for (qsizetype p = 0; p < paragraphs.size(); ++p) {
            if (p > 0)
                cursor.insertBlock(QTextBlockFormat(), f);
            cursor.insertText(paragraphs[p], f);
        }
    }
    cursor.endEditBlock();
    return true;
}

bool save(const QTextDocument& document, const QString& path, QString* error) {
    return TextFile::write(path, toRtf(document), error);
}

bool load(const QString& path, QTextDocument& document, QString* error) {
    UserFile::Failure failure = UserFile::Failure::None;
    QString why;
    // The read is limited to the same byte count the parser accepts. An oversized file therefore
    // gets the parser's "too large" sentence, and other failures pass on UserFile's own reason.
    const auto bytes = UserFile::read(path, qint64(rtf::kMaxInputBytes), &failure, &why);
    if (!bytes) {
        if (error)
            *error = failure == UserFile::Failure::TooLarge ? errorText(rtf::Error::TooLarge) : why;
        return false;
    }
    return fromRtf(*bytes, document, error);
}

} // namespace RtfText
