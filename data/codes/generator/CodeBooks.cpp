// "qxdb.dat", "resultDB.dat" and the article sources.
#include "Outputs.h"
#include "Pictures.h"
#include "SqliteFile.h"

#include "platform/GbkText.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QSet>

#include <algorithm>
#include <functional>

using namespace Qt::StringLiterals;
using tessel::codes::CharEntry;
using tessel::codes::CodeSet;
using tessel::codes::WordEntry;

namespace outputs {

namespace {

// Row holds one drill row: a code and the text it types.
struct Row {
    QString code;
    QString text;
};

// How many of the most common items the drills draw from. The drills draw
// uniformly, so the tables hold common material rather than everything, and
// only basic items: characters of GB2312 and words made of them.
constexpr int CommonChars = 3500;
// The advanced table draws from frequency positions 3500 to 5999, 2500 characters before
// filtering.
constexpr int AdvancedChars = 6000;
constexpr int PictureRowsPerDigit = 12;
constexpr int ColourPictureRows = 120;
constexpr int KeypadGroups = 300;

// The basic characters in frequency order.
QList<const CharEntry*> basicChars(const CodeSet& codes) {
    // The result holds pointers into codes.chars(). It keeps that order and stays valid only while
    // codes is alive and unchanged.
    QList<const CharEntry*> chars;
    for (const CharEntry& c : codes.chars()) {
        if (c.basic) {
            chars.append(&c);
        }
    }
    return chars;
}

// Rows of the basic characters at frequency positions from .. to-1 that `keep` accepts.
QList<Row> charRows(const CodeSet& codes, qsizetype from, qsizetype to,
                    const std::function<bool(const CharEntry&)>& keep,
                    const std::function<QString(const CharEntry&)>& code) {
    const QList<const CharEntry*> chars = basicChars(codes);
    QList<Row> rows;
    // The end is clamped to the list size. A start past the end yields an empty list.
    for (qsizetype i = from; i < std::min(to, chars.size()); ++i) {
        if (keep(*chars[i])) {
            rows.append({code(*chars[i]), chars[i]->hz});
        }
    }
    return rows;
}

QList<Row> wordRows(const CodeSet& codes, qsizetype limit,
                    const std::function<bool(const WordEntry&)>& keep,
                    const std::function<QString(const WordEntry&)>& code) {
    QList<Row> rows;
    // limit counts accepted rows, not scanned words. The loop stops as soon as limit rows are
    // collected.
    for (const WordEntry& w : codes.words()) {
        if (rows.size() >= limit) {
            break;
        }
        if (w.basic && keep(w)) {
            rows.append({code(w), w.hz});
        }
    }
    return rows;
}

struct CodeBook {
    QString showName;
    QString tableName;
    QList<Row> rows;
};

// The owners of the one- or two-key codes (characters or words), most
// frequent first, each with the code it owns.
QList<Row> shortCodeRows(const CodeSet& codes, qsizetype keyLength, bool words) {
    // The map is keyed by the owner's index, so values() comes out in ascending index order, which
    // is frequency order. If one owner holds two codes of the same length, the later insert
    // replaces the earlier one.
    QMap<qsizetype, Row> byRank;
    const auto& shortCodes = codes.shortCodes();
    for (auto it = shortCodes.cbegin(); it != shortCodes.cend(); ++it) {
        // A negative index means the code has no owner of that kind.
        const qsizetype owner = words ? it->wordIndex : it->charIndex;
        if (it.key().size() == keyLength && owner >= 0) {
            byRank.insert(owner,
                          {it.key(), words ? codes.words()[owner].hz : codes.chars()[owner].hz});
        }
    }
    return byRank.values();
}

QList<CodeBook> codeBooks(const CodeSet& codes) {
    // Every character and phrase drill row is the input method's first
    // candidate of its standard code, so that the code and one commit key
    // type it.
    auto first = [&codes](const QString& code, const QString& text) {
        // A row qualifies only if its text is candidate 0 of its code.
        return codes.candidateIndex(code, text) == 0;
    };
    // This joins a test on code length with the first-candidate test. For example, n < 4 keeps
    // characters whose code has one to three keys.
    auto charsWithCode = [&](auto lengthFits) {
        return [=](const CharEntry& c) { return lengthFits(c.code.size()) && first(c.code, c.hz); };
    };
    auto wordsOfLength = [&](qsizetype lo, qsizetype hi) {
        return [=](const WordEntry& w) {
            return w.hz.size() >= lo && w.hz.size() <= hi && first(w.code, w.hz);
        };
    };
    const auto standardOf = [](const CharEntry& c) { return c.code; };
    const auto wordStandardOf = [](const WordEntry& w) { return w.code; };
    const auto any = [](qsizetype) { return true; };

    // The game table takes the first 300 basic characters and up to 200 two-character words,
    // neither of them filtered by the first-candidate rule.
    QList<Row> game = charRows(
        codes, 0, 300, [](const CharEntry&) { return true; }, standardOf);
    game += wordRows(
        codes, 200, [](const WordEntry& w) { return w.hz.size() == 2; }, wordStandardOf);
    // Each entry is a display name, an SQL table name and its rows. The list order becomes the
    // order of the catalogue table.
    return {
        {u"少于四码汉字"_s, u"less4"_s,
         charRows(codes, 0, CommonChars, charsWithCode([](qsizetype n) { return n < 4; }),
                  standardOf)},
        {u"四码汉字"_s, u"equal4"_s,
         charRows(codes, 0, CommonChars, charsWithCode([](qsizetype n) { return n == 4; }),
                  standardOf)},
        {u"进阶汉字"_s, u"more4"_s,
         charRows(codes, CommonChars, AdvancedChars, charsWithCode(any), standardOf)},
        {u"字一键简码"_s, u"Zi1jm"_s, shortCodeRows(codes, 1, false)},
        {u"字二键简码"_s, u"Zi2jm"_s, shortCodeRows(codes, 2, false)},
        {u"词一键简码"_s, u"Ci1jm"_s, shortCodeRows(codes, 1, true)},
        {u"词二键简码"_s, u"Ci2jm"_s, shortCodeRows(codes, 2, true)},
        {u"二字词组训练"_s, u"Ci2"_s, wordRows(codes, 3000, wordsOfLength(2, 2), wordStandardOf)},
        {u"三字词组训练"_s, u"Ci3"_s, wordRows(codes, 1500, wordsOfLength(3, 3), wordStandardOf)},
        {u"四字词组训练"_s, u"Ci4"_s, wordRows(codes, 1500, wordsOfLength(4, 4), wordStandardOf)},
        {u"多字词组训练"_s, u"Cid"_s, wordRows(codes, 600, wordsOfLength(5, 8), wordStandardOf)},
        {u"游戏码本"_s, u"playziku"_s, game},
    };
}

// Stroke-shape items: for each digit, common characters with that digit at a
// corner, taken in frequency order; a 0 counts only in the upper-left corner,
// where it is a real stroke rather than the filler of a used-up corner.
QList<QVariantList> strokeRows(const CodeSet& codes) {
    // There is one list per digit. used lets a character appear at most once across all digits,
    // under the first corner that qualifies.
    QList<QList<QVariantList>> byDigit(10);
    QSet<QString> used;
    const QList<const CharEntry*> chars = basicChars(codes);
    for (qsizetype i = 0; i < std::min<qsizetype>(CommonChars, chars.size()); ++i) {
        const CharEntry& c = *chars[i];
        for (int corner = 1; corner <= 4; ++corner) {
            // The corner's character minus '0' gives the digit, so the code expects fourCorner to
            // hold ASCII digits.
            const int digit = c.fourCorner[corner - 1].unicode() - u'0';
            if ((digit == 0 && corner != 1) || byDigit[digit].size() >= PictureRowsPerDigit ||
                used.contains(c.hz)) {
                continue;
            }
            used.insert(c.hz);
            // The picture shows the character with the given corner marked out.
            byDigit[digit].append({QString::number(digit), pictures::strokeCorner(c.hz, corner)});
        }
    }
    QList<QVariantList> rows;
    // Round k takes the k-th item of each digit from 0 to 9, so rows cycle through the digits. A
    // digit with fewer items is skipped in the later rounds.
    for (int k = 0; k < PictureRowsPerDigit; ++k) {
        for (int d = 0; d < 10; ++d) {
            if (k < byDigit[d].size()) {
                rows.append(byDigit[d][k]);
            }
        }
    }
    return rows;
}

QList<QVariantList> colourRows(const CodeSet& codes) {
    QList<QVariantList> rows;
    const QList<const CharEntry*> chars = basicChars(codes);
    for (qsizetype i = 0; i < std::min<qsizetype>(ColourPictureRows, chars.size()); ++i) {
        const CharEntry& c = *chars[i];
        // colouredCharacter also receives the frequency position i.
        rows.append({c.code, pictures::colouredCharacter(c.hz, int(i))});
    }
    return rows;
}

// Six-digit keypad groups from a fixed 64-bit linear congruential sequence.
QList<QVariantList> keypadRows() {
    QList<QVariantList> rows;
    // A fixed seed makes every run produce the same groups, which the reproducibility test
    // requires.
    quint64 state = 20060501;
    for (int i = 0; i < KeypadGroups; ++i) {
        QString group;
        for (int d = 0; d < 6; ++d) {
            // This is a 64-bit linear congruential step, and the arithmetic wraps modulo 2^64.
            // Bits from 33 up are used because the low bits of such a sequence repeat with short
            // periods. The % 10 then maps them to a digit.
            state = state * 6364136223846793005ULL + 1442695040888963407ULL;
            group.append(QChar(u'0' + int((state >> 33) % 10)));
        }
        rows.append({group});
    }
    return rows;
}

} // namespace

bool writeCodeBooks(const QString& path, const CodeSet& codes, const QList<Article>& articles,
                    QString* error) {
    // Statement failures are not checked one by one. finish() at the end reports them.
    SqliteFile db(path, u"qxdb"_s);
    const QList<CodeBook> books = codeBooks(codes);
    QList<QVariantList> catalogue;
    for (const CodeBook& book : books) {
        db.exec(
            u"CREATE TABLE %1 (number INTEGER, bianma TEXT, wenzhi TEXT)"_s.arg(book.tableName));
        QList<QVariantList> rows;
        for (const Row& r : book.rows) {
            // number is 1-based within each table, since rows.size() is read before the append.
            rows.append({rows.size() + 1, r.code, r.text});
        }
        db.insertRows(book.tableName, {u"number"_s, u"bianma"_s, u"wenzhi"_s}, rows);
        // The catalogue pairs each display name with its table and is written once all the tables
        // exist.
        catalogue.append({book.showName, book.tableName});
    }
    db.exec(u"CREATE TABLE TabelName (ShowName TEXT, ActualName TEXT)"_s);
    db.insertRows(u"TabelName"_s, {u"ShowName"_s, u"ActualName"_s}, catalogue);

    db.exec(u"CREATE TABLE bixing (bianma TEXT, picture BLOB)"_s);
    db.insertRows(u"bixing"_s, {u"bianma"_s, u"picture"_s}, strokeRows(codes));
    db.exec(u"CREATE TABLE ColorZi (bianma TEXT, picture BLOB)"_s);
    db.insertRows(u"ColorZi"_s, {u"bianma"_s, u"picture"_s}, colourRows(codes));
    db.exec(u"CREATE TABLE skeyboard (bianma TEXT)"_s);
    db.insertRows(u"skeyboard"_s, {u"bianma"_s}, keypadRows());

    db.exec(u"CREATE TABLE TestArticle (title TEXT, wenzhang TEXT, number INTEGER)"_s);
    QList<QVariantList> articleRows;
    for (const Article& a : articles) {
        // Articles are numbered from 1 in the order readArticles returns them.
        articleRows.append({a.title, a.text, articleRows.size() + 1});
    }
    db.insertRows(u"TestArticle"_s, {u"title"_s, u"wenzhang"_s, u"number"_s}, articleRows);
    if (!db.finish()) {
        *error = u"qxdb.dat: "_s + db.error();
        return false;
    }
    return true;
}

bool writeResultDatabase(const QString& path, QString* error) {
    SqliteFile db(path, u"resultDB"_s);
    // The results table is created empty.
    db.exec(u"CREATE TABLE resultTable (id INTEGER PRIMARY KEY AUTOINCREMENT, frmName TEXT, "
            "startTime TEXT, userTime TEXT, correctness TEXT, typeSpeed TEXT, validity TEXT)"_s);
    if (!db.finish()) {
        *error = u"resultDB.dat: "_s + db.error();
        return false;
    }
    return true;
}

std::optional<QList<Article>> readArticles(const QString& folder, QString* error) {
    const QDir dir(folder);
    QList<Article> articles;
    // Sorting by name gives a fixed article order on every run.
    for (const QString& name : dir.entryList({u"*.txt"_s}, QDir::Files, QDir::Name)) {
        QFile file(dir.filePath(name));
        if (!file.open(QIODevice::ReadOnly)) {
            *error = u"cannot read %1"_s.arg(file.fileName());
            return std::nullopt;
        }
        const QString all = QString::fromUtf8(file.readAll());
        // Without a newline, eol is −1, and both the title and the text become the whole file. The
        // check below rejects this case through eol < 0.
        const qsizetype eol = all.indexOf(u'\n');
        Article a{all.left(eol).trimmed(), all.mid(eol + 1)};
        // All whitespace is removed, including line breaks and spaces inside the text.
        a.text.removeIf([](QChar c) { return c.isSpace(); });
        // This counts characters in the CJK Unified Ideographs block, U+4E00 to U+9FFF.
        const auto hanCount = std::count_if(a.text.cbegin(), a.text.cend(), [](QChar c) {
            return c.unicode() >= 0x4E00 && c.unicode() <= 0x9FFF;
        });
        // Both the title and the text must encode as GBK, where encode returns an empty optional.
        if (eol < 0 || a.title.isEmpty() || hanCount < 480 || !GbkText::encode(a.text) ||
            !GbkText::encode(a.title)) {
            *error =
                u"%1: needs a title line and a GBK text of at least 480 Chinese characters"_s.arg(
                    file.fileName());
            return std::nullopt;
        }
        articles.append(a);
    }
    // A folder with fewer than four articles fails as a whole.
    if (articles.size() < 4) {
        *error = u"%1 holds fewer than four articles"_s.arg(folder);
        return std::nullopt;
    }
    return articles;
}

} // namespace outputs
