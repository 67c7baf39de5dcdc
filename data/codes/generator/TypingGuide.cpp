// How codes are typed: a page of the help book and a Markdown fragment for
// the documentation. Every example and table row is looked up in the codes,
// so both stay true whenever the data changes.
#include "Outputs.h"

using namespace Qt::StringLiterals;
using tessel::codes::CharEntry;
using tessel::codes::CodeSet;
using tessel::codes::WordEntry;

namespace outputs {

namespace {

// One thing to type: the digits, then a key (none when the code commits by
// itself), and what comes out.
struct Typed {
    QString code;
    // An empty key means the digits alone commit the text, with no key pressed after them.
    QString key; // label of the key, or empty
    QString text;
    QString zh; // why, for the help book
    QString en; // why, for the documentation
};

// Returns the label of the key that picks the candidate at zero-based `position`. A negative
// position, or one at or past the number of selection keys, gives an empty string.
QString keyOf(qsizetype position) {
    return position >= 0 && position < selectionKeys().size() ? selectionKeys()[position].label
                                                              : QString();
}

// Maps a zero-based position to a one-based Chinese ordinal: 0 gives 一 and 1 gives 二.
// QStringList::value returns an empty string for positions past 3.
QString ordinalZh(qsizetype position) {
    static const QStringList names{u"一"_s, u"二"_s, u"三"_s, u"四"_s};
    return names.value(position);
}

QString ordinalEn(qsizetype position) {
    static const QStringList names{u"first"_s, u"second"_s, u"third"_s, u"fourth"_s};
    return names.value(position);
}

// Builds the worked examples shared by the help page and the Markdown fragment. Every example is
// found by searching the code set, and an example is simply left out when no entry fits its case.
// Within each case, the first basic entry in chars() or words() order wins. The cases cover a
// four-digit code plus its short code, a three-digit code, a character that is not the first
// candidate, a six-digit word alone, a six-digit word among several, a shorter word code, and the
// word of a one-key short code.
QList<Typed> examples(const CodeSet& codes) {
    QList<Typed> out;
    // Gives the zero-based place of `text` among the candidates of `code`. A value of 0 means the
    // first selection key or Space picks it.
    auto index = [&codes](const QString& code, const QString& text) {
        return codes.candidateIndex(code, text);
    };
    // value() yields an empty list for a code with no candidates, so such a code counts 0.
    auto count = [&codes](const QString& code) { return codes.candidates().value(code).size(); };
    // Returns a pointer into codes.chars(), which stays valid while `codes` lives. Entries that
    // are not basic are never chosen.
    auto findChar = [&codes](auto fits) -> const CharEntry* {
        for (const CharEntry& c : codes.chars()) {
            if (c.basic && fits(c)) {
                return &c;
            }
        }
        return nullptr;
    };
    auto findWord = [&codes](auto fits) -> const WordEntry* {
        for (const WordEntry& w : codes.words()) {
            if (w.basic && fits(w)) {
                return &w;
            }
        }
        return nullptr;
    };

    // Looks for a four-digit code whose character comes first and has at least one short code. One
    // character then yields two rows: the full code and the short code.
    if (const CharEntry* c = findChar([&](const CharEntry& c) {
            return c.code.size() == 4 && index(c.code, c.hz) == 0 && !(c.jm1 + c.jm2).isEmpty();
        })) {
        out.append({c->code, keyOf(0), c->hz, u"四位标准码，第一个候选"_s,
                    u"four-digit standard code, first candidate"_s});
        // jm1 is preferred over jm2. A length of 1 gives 一 and "one". Any other length gives the
        // ordinal of length − 1 in Chinese and "two" in English.
        const QString jm = c->jm1.isEmpty() ? c->jm2 : c->jm1;
        out.append({jm, keyOf(0), c->hz,
                    u"它的%1键简码，简码的字是第一个候选"_s.arg(ordinalZh(jm.size() - 1)),
                    u"its %1-key short code: the character of a short code comes first"_s.arg(
                        jm.size() == 1 ? u"one"_s : u"two"_s)});
    }
    // Looks for a three-digit first candidate with no short codes, so typing the full code is the
    // only way shown.
    if (const CharEntry* c = findChar([&](const CharEntry& c) {
            return c.code.size() == 3 && index(c.code, c.hz) == 0 && (c.jm1 + c.jm2).isEmpty();
        })) {
        out.append({c->code, keyOf(0), c->hz, u"三位标准码，第一个候选"_s,
                    u"three-digit standard code, first candidate"_s});
    }
    // Requires a position from 1 up to the last selection key, so keyOf(i) always has a label. For
    // example, i = 2 gives the third key, with 三 and "third".
    if (const CharEntry* c = findChar([&](const CharEntry& c) {
            const qsizetype i = index(c.code, c.hz);
            return i >= 1 && i < selectionKeys().size();
        })) {
        // The position is recomputed because the lambda does not keep it.
        const qsizetype i = index(c->code, c->hz);
        out.append({c->code, keyOf(i), c->hz,
                    u"这个编码的第%1个候选（前面是别的字词）"_s.arg(ordinalZh(i)),
                    u"%1 candidate of its code (other items come first)"_s.arg(ordinalEn(i))});
    }
    // A two-character word whose six-digit code has exactly one candidate. Its key stays empty, so
    // the row shows the digits alone.
    if (const WordEntry* w = findWord([&](const WordEntry& w) {
            return w.hz.size() == 2 && w.code.size() == 6 && count(w.code) == 1;
        })) {
        out.append({w->code, QString(), w->hz, u"六位编码只有这一个候选，打完第六位自动打出"_s,
                    u"six digits with a single candidate: commits by itself"_s});
    }
    // At least two candidates are required, so the second row below has a second candidate to
    // show.
    if (const WordEntry* w = findWord([&](const WordEntry& w) {
            return w.code.size() == 6 && index(w.code, w.hz) == 0 && count(w.code) >= 2;
        })) {
        out.append({w->code, keyOf(0), w->hz, u"六位编码有几个候选，要按键选，这是第一个"_s,
                    u"six digits with several candidates: a key picks, this is the first"_s});
        // The second candidate under the same code, which may belong to some other character or
        // word entry.
        const QString second = codes.candidates().value(w->code).value(1);
        out.append({w->code, keyOf(1), second, u"同一个编码的第二个候选"_s,
                    u"the second candidate of the same code"_s});
    }
    if (const WordEntry* w = findWord(
            [&](const WordEntry& w) { return w.code.size() < 6 && index(w.code, w.hz) == 0; })) {
        out.append({w->code, keyOf(0), w->hz, u"编码不足六位的词，也要按键打出"_s,
                    u"a word code shorter than six digits also needs a key"_s});
    }
    // Takes the first one-key short code, in shortCodes() iteration order, that has a word. That
    // word is the second candidate, so it is picked by keyOf(1).
    for (auto it = codes.shortCodes().cbegin(); it != codes.shortCodes().cend(); ++it) {
        if (it.key().size() == 1 && it->wordIndex >= 0) {
            out.append({it.key(), keyOf(1), codes.words()[it->wordIndex].hz,
                        u"一键简码的词是第二个候选"_s,
                        u"the word of a one-key short code is the second candidate"_s});
            break;
        }
    }
    return out;
}

// Owners of the short codes of one length: (code, character, word).
struct Owners {
    QString code;
    QString character;
    QString word;
};

// Builds rows for every short code of the given length, in shortCodes() iteration order. A
// negative index leaves its column empty, and the tables print that as a dash.
QList<Owners> owners(const CodeSet& codes, qsizetype keyLength) {
    QList<Owners> rows;
    for (auto it = codes.shortCodes().cbegin(); it != codes.shortCodes().cend(); ++it) {
        if (it.key().size() == keyLength) {
            rows.append({it.key(), it->charIndex >= 0 ? codes.chars()[it->charIndex].hz : QString(),
                         it->wordIndex >= 0 ? codes.words()[it->wordIndex].hz : QString()});
        }
    }
    return rows;
}

QString html(const QString& text) {
    return text.toHtmlEscaped();
}

// Every code and key label passes through html(), so characters such as "<" or "&" in a label
// cannot break the markup.
QString codeSpan(const QString& code) {
    return u"<span class=\"code\">%1</span>"_s.arg(html(code));
}

// The digits and the key go in separate spans. A row with no key shows only the digits.
QString keysHtml(const Typed& t) {
    return t.key.isEmpty() ? codeSpan(t.code) : codeSpan(t.code) + u" "_s + codeSpan(t.key);
}

// The header names the first and second keys because a short code's character is its first
// candidate and its word is its second.
QString ownersTableHtml(const QList<Owners>& rows) {
    const QString first = html(keyOf(0));
    const QString second = html(keyOf(1));
    QString out =
        u"<table>\n<tr><th>简码</th><th>字（按 %1 或空格）</th><th>词（按 %2）</th></tr>\n"_s.arg(
            codeSpan(first), codeSpan(second));
    for (const Owners& o : rows) {
        out += u"<tr><td class=\"code\">%1</td><td>%2</td><td>%3</td></tr>\n"_s.arg(
            html(o.code), o.character.isEmpty() ? u"—"_s : html(o.character),
            o.word.isEmpty() ? u"—"_s : html(o.word));
    }
    return out + u"</table>\n"_s;
}

} // namespace

// Assembles typing.html as one string and writes it once as UTF-8. The page holds the key table,
// the examples, the one-key and two-key short-code tables, and the drills table. keys[0] and
// keys[1] are indexed directly, so at least two selection keys are needed.
bool writeTypingHelp(const QString& path, const CodeSet& codes, QString* error) {
    const auto& keys = selectionKeys();
    // The most frequent character that owns its own standard code as a
    // short code.
    CharEntry natural;
    // Picks the highest-frequency character whose own standard code is a short-code key, such as a
    // character whose four-corner code trims to one or two digits. On a tie, the first one seen is
    // kept. If no entry qualifies, `natural` stays default-constructed, and the short-code
    // paragraph gets its empty fields.
    for (auto it = codes.shortCodes().cbegin(); it != codes.shortCodes().cend(); ++it) {
        if (it->charIndex >= 0 && codes.chars()[it->charIndex].code == it.key() &&
            (natural.hz.isEmpty() || codes.chars()[it->charIndex].frequency > natural.frequency)) {
            natural = codes.chars()[it->charIndex];
        }
    }
    QString page = uR"(<!DOCTYPE html>
<html lang="zh-CN">
<head>
<meta charset="utf-8">
<title>怎样打字</title>
<link rel="stylesheet" type="text/css" href="style.css">
</head>
<body>
<p class="nav"><a href="index.html">目录</a> · <a href="codes.html">编码规则</a> · <a href="typing.html">怎样打字</a> · <a href="keypad.html">小键盘</a> · <a href="training.html">汉字训练</a> · <a href="tests.html">汉字测试</a> · <a href="results.html">成绩</a> · <a href="codebook.html">码本管理</a></p>
<h1>怎样打字</h1>
<p>用Tessel输入法打字，只用数字小键盘：先打编码的数字，再按一个键结束编码。打数字时，屏幕上的候选窗口列出这个编码的字词，每个候选前面标着选它的键。本页的例子都取自本系统的码本和输入法，照着按就能打出来。</p>

<h2 id="keys">按键</h2>
<table>
<tr><th>键</th><th>作用</th></tr>
<tr><td><span class="code">0</span>–<span class="code">9</span></td><td>输入编码</td></tr>
)"_s;
    page += u"<tr><td>%1 或空格键</td><td>结束编码，打出第一个候选</td></tr>\n"_s.arg(
        codeSpan(keys[0].label));
    page +=
        u"<tr><td>%1</td><td>也打出第一个候选，但 * 本身随后也会打进去，所以请用 %2 或空格键结束编码</td></tr>\n"_s
            .arg(codeSpan(u"*"_s), codeSpan(keys[0].label));
    // Adds one row per key from the second key on. Key i is labelled with ordinalZh(i), so i = 1
    // reads 第二个.
    for (qsizetype i = 1; i < keys.size(); ++i) {
        page += u"<tr><td>%1</td><td>打出第%2个候选</td></tr>\n"_s.arg(codeSpan(keys[i].label),
                                                                       ordinalZh(i));
    }
    page += uR"(<tr><td>回车键</td><td>把打的数字原样打出来，不要用它结束编码</td></tr>
</table>
)"_s;
    // The page size stated here is the number of selection keys.
    page += u"<p>候选窗口一页列出 %1 个候选，正好是这几个键能选的。</p>\n"_s.arg(keys.size());
    page +=
        uR"(<p><b>什么时候自动打出：</b>六位编码只有一个候选时，打完第六位就自动打出来，不用再按键。六位编码有几个候选，或者编码不足六位时，要按上面的键。打完六位编码后直接打下一个编码的第一个数字，也会先打出第一个候选。</p>
<p class="tip">小键盘的数字键只在 NumLock 灯亮时输入数字。从主窗口打开练习时，系统会自动打开 NumLock。</p>

<h2 id="examples">例子</h2>
<table>
<tr><th>要打</th><th>按键</th><th>说明</th></tr>
)"_s;
    // The examples are rebuilt here in the same order as in the Markdown fragment, so both outputs
    // show the same cases.
    for (const Typed& t : examples(codes)) {
        page += u"<tr><td>%1</td><td>%2</td><td>%3</td></tr>\n"_s.arg(html(t.text), keysHtml(t),
                                                                      html(t.zh));
    }
    page += u"</table>\n"_s;
    // %1 and %2 are the first and second key labels; %3 and %4 are the natural character and its
    // standard code. The multi-argument arg() fills all four in one pass, so a "%" inside any
    // value is not substituted again.
    page += uR"(
<h2 id="short">简码</h2>
<p><b>一个简码只属于一个字和一个词：字是第一个候选，按 %1 或空格键打出；词是第二个候选，按 %2 打出。</b>简码就是标准码的开头一位（一键简码）或两位（二键简码），给最常用的字和词。有的字标准码本身就只有一两位（比如下表里的“%3”，标准码 %4），它就是这个简码的字，不再另有简码。同一个编码后面还可能有别的字词，按第三、第四个候选的键选。</p>
<p>“字一键简码”“字二键简码”练习的是下面表里的字，“词一键简码”“词二键简码”练习的是表里的词。</p>
<h3 id="one">一键简码</h3>
)"_s.arg(codeSpan(keys[0].label), codeSpan(keys[1].label), html(natural.hz),
         codeSpan(natural.code));
    // The one-key table comes first, then the two-key table, each under its own heading.
    page += ownersTableHtml(owners(codes, 1));
    page += u"<h3 id=\"two\">二键简码</h3>\n"_s + ownersTableHtml(owners(codes, 2));
    page += uR"(
<h2 id="drills">各项练习怎么打</h2>
<table>
<tr><th>练习</th><th>怎样打</th></tr>
)"_s;
    page +=
        u"<tr><td>小于四码汉字、四码汉字、进阶汉字</td><td>标准码，再按 %1 或空格键（练习里的字都是它标准码的第一个候选）</td></tr>\n"_s
            .arg(codeSpan(keys[0].label));
    page += u"<tr><td>字一键简码、字二键简码</td><td>简码，再按 %1 或空格键</td></tr>\n"_s.arg(
        codeSpan(keys[0].label));
    page += u"<tr><td>词一键简码、词二键简码</td><td>简码，再按 %1</td></tr>\n"_s.arg(
        codeSpan(keys[1].label));
    page +=
        u"<tr><td>二字、三字、四字、多字词组</td><td>标准码；六位编码只有一个候选时自动打出，否则再按 %1 或空格键（练习里的词都是第一个候选）</td></tr>\n"_s
            .arg(codeSpan(keys[0].label));
    page += uR"(</table>
<p>编码怎么来的，见<a href="codes.html">编码规则</a>。</p>
<p class="foot">Tessel输入法第四版教学系统 · 帮助</p>
</body>
</html>
)"_s;
    return writeBytes(path, page.toUtf8(), error);
}

// Writes a Markdown table of the examples, followed by a transposed table of the one-key short
// codes with one column per code. Neither text is escaped.
bool writeTypingExamples(const QString& path, const CodeSet& codes, QString* error) {
    QString md = u"| to type | keys | why |\n|---|---|---|\n"_s;
    for (const Typed& t : examples(codes)) {
        const QString keys =
            t.key.isEmpty() ? u"`%1`"_s.arg(t.code) : u"`%1` `%2`"_s.arg(t.code, t.key);
        md += u"| %1 | %2 | %3 |\n"_s.arg(t.text, keys, t.en);
    }
    const QList<Owners> oneKey = owners(codes, 1);
    md += u"\nThe ten one-key short codes (character: the digit, then `%1` or Space; word: the "
          "digit, then `%2`):\n\n| key |"_s.arg(keyOf(0), keyOf(1));
    QString rule = u"|---|"_s;
    QString chars = u"| character |"_s;
    QString words = u"| word |"_s;
    // Each short code adds one cell to all four rows at once, so the header, rule, character and
    // word rows always have the same number of cells.
    for (const Owners& o : oneKey) {
        md += u" `%1` |"_s.arg(o.code);
        rule += u"---|"_s;
        chars += u" %1 |"_s.arg(o.character.isEmpty() ? u"—"_s : o.character);
        words += u" %1 |"_s.arg(o.word.isEmpty() ? u"—"_s : o.word);
    }
    // The rows are joined only after the loop, because md still ends in the open header row.
    md += u"\n"_s + rule + u"\n"_s + chars + u"\n"_s + words + u"\n"_s;
    return writeBytes(path, md.toUtf8(), error);
}

} // namespace outputs
