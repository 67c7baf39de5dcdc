/*
 * Checks and prepares custom words. readWordList parses a GBK word-list file into fields, refusal
 * validates a word and its code before they are stored, and resultMessage turns a store result
 * into text. uncodedWords collects segmented runs that lack a code. proposeCode offers an
 * automatic code only when every character has a code of its own, and distinctWords removes
 * repeats from a blank-separated list.
 */
#include "logic/CustomWords.h"

#include "logic/CodeLookup.h"
#include "logic/TextStatistics.h"
#include "logic/WordSegLibrary.h"

#include "platform/GbkText.h"

#include <algorithm>

namespace CustomWords {

QStringList readWordList(const QByteArray& bytes) {
    QStringList words;
    const QString text = GbkText::decode(bytes);
    // Splitting on '\n' and then chopping a trailing '\r' accepts both CRLF and LF files.
    for (QString line : text.split(QLatin1Char('\n'))) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        qsizetype i = 0;
        while (i < line.size()) {
            while (i < line.size() && line.at(i).isSpace())
                ++i;
            if (i >= line.size())
                break;
            QString field;
            // A quoted field is taken verbatim up to the closing quote, blanks included. An
            // unclosed quote takes the rest of the line. Parsing resumes after the next comma, and
            // anything between the quote and that comma is dropped. For example, `"ab c" x, d`
            // gives "ab c" and "d".
            if (line.at(i) == QLatin1Char('"')) {
                const qsizetype close = line.indexOf(QLatin1Char('"'), i + 1);
                const qsizetype end = close < 0 ? line.size() : close;
                field = line.mid(i + 1, end - i - 1);
                i = line.indexOf(QLatin1Char(','), end);
                i = i < 0 ? line.size() : i + 1;
            } else {
                qsizetype comma = line.indexOf(QLatin1Char(','), i);
                if (comma < 0)
                    comma = line.size();
                // An unquoted field is trimmed, so " a , b" gives "a" and "b". Empty fields such
                // as the middle one in "a,,b" are skipped below.
                field = line.mid(i, comma - i).trimmed();
                i = comma + 1;
            }
            if (!field.isEmpty())
                words.push_back(field);
        }
    }
    return words;
}

QString refusal(const QString& word, const QString& code) {
    if (word.isEmpty())
        return QStringLiteral("请先输入自定义词！");
    // The code may contain only ASCII digits. "0123456" (seven digits) and "12a" are both refused.
    if (code.isEmpty() || code.size() > kMaxCodeDigits ||
        std::any_of(code.begin(), code.end(), [](QChar c) { return c < u'0' || c > u'9'; }))
        return QStringLiteral("自定义编码应为1到6位数字，请修改后再加入！");
    // word.size() counts UTF-16 units, so a character outside the BMP counts as two towards the
    // limit of 20.
    if (word.size() > kMaxWordCharacters)
        return QStringLiteral("自定义词最长20个字，“%1”有%2个字，请缩短后再加入！")
            .arg(word)
            .arg(word.size());
    if (std::any_of(word.begin(), word.end(), [](QChar c) { return c.isSpace(); }))
        return QStringLiteral("自定义词中不能含有空格，请修改后再加入！");
    if (!GbkText::encode(word))
        return QStringLiteral("自定义词“%1”中有自定义词库无法保存的字符，请修改后再加入！")
            .arg(word);
    return QString();
}

QString resultMessage(int result, const QString& word) {
    switch (result) {
    case -1:
        return QStringLiteral("打开自定义词库失败，无法加入自定义词！");
    case 0:
        return QStringLiteral("自定义词：") + word + QStringLiteral("  成功加入自定义词库！");
    case 1:
        return QStringLiteral("自定义词：") + word + QStringLiteral("  已经存在！");
    default:
        // Saying nothing here would let a learner think the word was
        // added.
        return QStringLiteral("自定义词库程序无法使用，自定义词没有加入！");
    }
}

} // namespace CustomWords

namespace CustomWords {

QString uncodedWords(const QString& text, const QString& tags, CodeLookup& lookup) {
    QString words;
    QStringList seen;
    // Only runs tagged '0' or '1' that are at least two characters long are considered. `seen`
    // keeps each word once, in first-seen order. GetWordCode falls back to the custom code, so a
    // word that already has a custom code is not listed.
    TextStatistics::forEachRun(tags, text.size(), [&](qsizetype start, qsizetype end, QChar t) {
        if ((t != u'0' && t != u'1') || end - start < 2)
            return;
        const QString w = text.mid(start, end - start);
        if (!seen.contains(w) && lookup.GetWordCode(w).code.isEmpty()) {
            seen.push_back(w);
            words += w + QLatin1Char(' ');
        }
    });
    return words;
}

CodeProposal proposeCode(const QString& word, const AutomaticCodeFn& automaticCode) {
    const std::optional<QString> code = automaticCode(word);
    if (!code)
        return {};
    // toUcs4 treats a surrogate pair as one character. If the word "AB" has code "12", A has "1"
    // and B has "", the result is {"", "B"}. If any character returns nullopt, nothing is
    // proposed.
    for (const char32_t c : word.toUcs4()) {
        const QString character = QString::fromUcs4(&c, 1);
        const std::optional<QString> own = automaticCode(character);
        if (!own)
            return {};
        if (own->isEmpty())
            return {QString(), character};
    }
    return {*code, QString()};
}

CodeProposal proposeCode(const QString& word, WordSegLibrary& library) {
    // The library is loaded before every conversion. A failed load gives nullopt, which yields an
    // empty proposal.
    return proposeCode(word, [&library](const QString& text) -> std::optional<QString> {
        if (!library.load())
            return std::nullopt;
        return library.convert(text);
    });
}

QString noCodeNote(const QString& character) {
    return QStringLiteral("“%1”字没有编码").arg(character);
}

QStringList distinctWords(const QString& words) {
    QStringList pieces;
    // SkipEmptyParts means that repeated blanks produce no empty words.
    for (const QString& w : words.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (!pieces.contains(w))
            pieces.push_back(w);
    }
    return pieces;
}

} // namespace CustomWords
