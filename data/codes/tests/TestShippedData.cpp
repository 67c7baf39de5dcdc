// Checks the generated data files: the code books, the code database, the
// code index and the input-method table come from one set of codes and
// agree; every row fits its table; every drill row is typed by its code and
// one keypad key in the compiled input method; every short code belongs to
// one character and one word; the generator is deterministic.
#include "CodeRules.h"
#include "DataPaths.h"
#include "Sources.h"
#include "logic/codebook/CodeBook.h"
#include "logic/drills/DrillScreens.h"

#include "platform/GbkText.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Holds the codes of one character or word as read from jtdb: the standard code srm and the short
// codes jm1 and jm2. The tests treat a short code of a single space as "no short code", so a
// comparison against " " is how every test below detects its absence.
struct Codes {
    QString srm;
    QString jm1;
    QString jm2;
};

// Root folder of the shipped data; every shipped path below is joined to it with a slash, as in
// Share + "/custlex/JtAutoZIndex.dat".
const QString Share = QStringLiteral(TESSEL_SHARE_DIR);

// A file that cannot be opened reads as an empty array, so a missing file shows up as a failed
// size or content comparison later rather than as an error here.
QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The word-code rule read straight from the code index: the leading
// characters that have an entry, then per count of them which 4-bit groups
// of which characters are taken; groups of value 15 give no digit.
QString codeFromIndex(const QString& word, const QByteArray& index) {
    // Looks up the big-endian 16-bit entry of one UTF-16 unit at byte offset 2 × unit.
    // initTestCase requires the index to be exactly 2 × 65536 bytes, so every possible unit is in
    // range.
    auto entry = [&](QChar c) {
        const int at = 2 * c.unicode();
        return (quint8(index[at]) << 8) | quint8(index[at + 1]);
    };
    // Counts the leading characters that have an entry. It stops at the first character without
    // one, so any characters after it never contribute, even if they are coded.
    qsizetype n = 0;
    while (n < word.size() && entry(word[n]) != 0xFFFF) {
        ++n;
    }
    QList<std::pair<int, int>> take; // (character, groups)
    // Worked trace for "一个" (expected "1802"): n is 2, so three groups are taken from each
    // character. 一's code is "1", so its entry is 0x1FFF and its three groups give just "1". 个's
    // first three groups must therefore supply "802".
    switch (n) {
    case 0:
        return {};
    case 1:
        take = {{0, 4}};
        break;
    case 2:
        take = {{0, 3}, {1, 3}};
        break;
    case 3:
        take = {{0, 2}, {1, 2}, {2, 2}};
        break;
    case 4:
        take = {{0, 2}, {1, 1}, {2, 1}, {3, 2}};
        break;
    // Words of five or more characters use only their first five characters, one or two groups
    // each.
    default:
        take = {{0, 2}, {1, 1}, {2, 1}, {3, 1}, {4, 1}};
    }
    QString code;
    // Group g is read from bit shift 12 − 4g, so the most significant digits come first. For 的
    // (entry 0x2762), taking two groups gives "27".
    for (auto [i, groups] : take) {
        const int e = entry(word[i]);
        for (int g = 0; g < groups; ++g) {
            const int digit = (e >> (12 - 4 * g)) & 0xF;
            if (digit != 15) {
                code.append(QChar(u'0' + digit));
            }
        }
    }
    return code;
}

// The entries below "[Data]" of a table source or dump.
QStringList dataLines(const QByteArray& table) {
    const QList<QByteArray> lines = table.split('\n');
    const qsizetype start = lines.indexOf("[Data]");
    QStringList entries;
    for (qsizetype i = start + 1; i < lines.size(); ++i) {
        if (!lines[i].isEmpty()) {
            entries << QString::fromUtf8(lines[i]);
        }
    }
    return entries;
}

// Groups and keys of an fcitx5 configuration file.
QHash<QString, QHash<QString, QString>> readConf(const QByteArray& text) {
    QHash<QString, QHash<QString, QString>> groups;
    QString group;
    for (const QByteArray& raw : text.split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            group = line.mid(1, line.size() - 2);
            // Touching the entry creates the group, so a header with no keys still appears in the
            // result.
            groups[group];
        } else if (const qsizetype eq = line.indexOf(u'='); eq > 0 && !line.startsWith(u'#')) {
            groups[group].insert(line.left(eq), line.mid(eq + 1));
        }
    }
    return groups;
}

} // namespace

// initTestCase fills the members below once: the code index, the jtzi and jtci codes, and the
// dumped input-method table. Every other slot reads them. If initTestCase fails, Qt Test skips the
// remaining slots.
class TestShippedData : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void codeIndexMatchesCharacterTable();
    void wordCodesFollowTheRule();
    void shortCodesArePrefixes();
    void codeBooksFitTheirTables();
    void catalogueListsTheTwelveCodeBooks();
    void pictureTables();
    void keypadGroupsAndArticles();
    void resultDatabaseIsEmpty();
    void smallFiles();
    void imTableMatchesCodes();
    void everyDrillRowIsTypedByItsCodeAndOneKey();
    void shortCodesHaveOneCharacterAndOneWord();
    void typingExamplesAreTrue();
    void supplementOnlyFillsUnihanGaps();
    void everyCommonAndShippedCharacterIsTyped();
    void drillRowsFitTheirBoxes();
    void generatorIsDeterministic();

private:
    // Always returns the query, even when it failed, and only logs a warning. A failed query
    // therefore yields no rows, which the callers' row-count checks then catch.
    QSqlQuery query(const QString& connection, const QString& sql);
    // Reads (code, text) pairs from a qxdb code-book table in stored order.
    QList<std::pair<QString, QString>> rows(const QString& table); // (bianma, wenzhi)

    // Raw code index: one big-endian 16-bit entry per UTF-16 unit, with 0xFFFF meaning no entry.
    QByteArray m_index;
    // Maps each character of jtzi to its codes.
    QHash<QString, Codes> m_chars;
    // Maps each word of the ten jtci tables to its codes. initTestCase guarantees that each word
    // appears in only one table.
    QHash<QString, Codes> m_words;
    // Records which jtci table each word came from. wordCodesFollowTheRule checks that this digit
    // equals the first digit of the word's first character.
    QHash<QString, int> m_wordTable; // word -> digit of its jtci table
    // Holds the dump of the compiled table for the life of the test object.
    QTemporaryDir m_dir;
    QStringList m_dumped;                     // "code text" lines of the compiled table
    // Built from m_dumped. Index 0 is the first candidate offered, and indexOf on a list gives the
    // candidate position that the selection keys are compared against.
    QHash<QString, QStringList> m_candidates; // code -> texts in the table's order
};

// The connection name must be one that initTestCase opened: "qxdb", "jtdb" or "result".
QSqlQuery TestShippedData::query(const QString& connection, const QString& sql) {
    QSqlQuery q(QSqlDatabase::database(connection));
    if (!q.exec(sql)) {
        qWarning("%s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
    }
    return q;
}

QList<std::pair<QString, QString>> TestShippedData::rows(const QString& table) {
    QList<std::pair<QString, QString>> result;
    // Ordering by rowid keeps the stored order, which the row numbers and the drill order depend
    // on.
    QSqlQuery q = query(u"qxdb"_s, u"SELECT bianma, wenzhi FROM %1 ORDER BY rowid"_s.arg(table));
    while (q.next()) {
        result.append({q.value(0).toString(), q.value(1).toString()});
    }
    return result;
}

void TestShippedData::initTestCase() {
    // Opens the three SQLite files read-only, each under its own connection name. The other slots
    // then reach them with QSqlDatabase::database(name).
    for (const auto& [name, file] :
         {std::pair{u"qxdb"_s, u"tessel/qxdb.dat"_s}, std::pair{u"jtdb"_s, u"cleave/jtdb.dat"_s},
          std::pair{u"result"_s, u"tessel/resultDB.dat"_s}}) {
        const QString path = Share + u'/' + file;
        QVERIFY2(QFile::exists(path), qPrintable(path));
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, name);
        db.setDatabaseName(path);
        db.setConnectOptions(u"QSQLITE_OPEN_READONLY"_s);
        QVERIFY2(db.open(), qPrintable(db.lastError().text()));
    }
    m_index = readFile(Share + u"/custlex/JtAutoZIndex.dat"_s);
    // 65536 UTF-16 units times two bytes each; a truncated or padded index fails here.
    QCOMPARE(m_index.size(), 2 * 65536);

    QSqlQuery zi = query(u"jtdb"_s, u"SELECT hz, srm, jm1, jm2 FROM jtzi"_s);
    while (zi.next()) {
        m_chars.insert(zi.value(0).toString(),
                       {zi.value(1).toString(), zi.value(2).toString(), zi.value(3).toString()});
    }
    for (int d = 0; d < 10; ++d) {
        QSqlQuery ci = query(u"jtdb"_s, u"SELECT hz, srm, jm1, jm2 FROM jtci%1"_s.arg(d));
        while (ci.next()) {
            const QString hz = ci.value(0).toString();
            // A word found in two jtci tables fails here, so m_words and m_wordTable hold one
            // entry per word.
            QVERIFY2(!m_words.contains(hz), qPrintable(hz));
            m_words.insert(
                hz, {ci.value(1).toString(), ci.value(2).toString(), ci.value(3).toString()});
            m_wordTable.insert(hz, d);
        }
    }
    // These lower bounds stop an empty or truncated database from passing the later loops without
    // checking anything.
    QVERIFY(m_chars.size() > 6000);
    QVERIFY(m_words.size() > 50000);

    // The compiled input-method table as fcitx5 loads it, dumped back to
    // text: the candidates of each code in the order fcitx5 offers them
    // (exact matches in table order; OrderPolicy=No, no learning).
    QVERIFY(m_dir.isValid());
    const QString dump = m_dir.filePath(u"dump.txt"_s);
    // Runs the libime table tool with "-d" to dump the shipped binary dictionary to text. Any
    // non-zero exit status fails the whole test case.
    QCOMPARE(QProcess::execute(QStringLiteral(TESSEL_LIBIME_TABLEDICT),
                               {u"-d"_s, Share + u"/fcitx5/table/tessel4.main.dict"_s, dump}),
             0);
    m_dumped = dataLines(readFile(dump));
    for (const QString& entry : std::as_const(m_dumped)) {
        // Each dumped entry is split at its first space into code and text, and the text is
        // appended so that candidates keep the dump's order.
        const qsizetype gap = entry.indexOf(u' ');
        m_candidates[entry.left(gap)].append(entry.mid(gap + 1));
    }
    // Counts distinct codes, not entries.
    QVERIFY(m_candidates.size() > 100000);
}

void TestShippedData::cleanupTestCase() {
    // Closes and removes every connection, so no connection stays registered after the test case
    // ends.
    for (const QString& name : QSqlDatabase::connectionNames()) {
        QSqlDatabase::database(name).close();
        QSqlDatabase::removeDatabase(name);
    }
}

void TestShippedData::codeIndexMatchesCharacterTable() {
    int entries = 0;
    // Walks all 65536 units. Each non-0xFFFF entry must name a jtzi character whose standard code
    // equals the entry's digits.
    for (int c = 0; c < 65536; ++c) {
        const quint16 e = quint16((quint8(m_index[2 * c]) << 8) | quint8(m_index[2 * c + 1]));
        if (e == 0xFFFF) {
            continue;
        }
        ++entries;
        const QString hz{QChar(char16_t(c))};
        QVERIFY2(m_chars.contains(hz), qPrintable(hz));
        QString digits;
        // Shifts 12, 8, 4 and 0 read the digits most significant first, skipping any 15. For
        // example, 的 must have entry 0x2762 and 一 must have 0x1FFF.
        for (int shift = 12; shift >= 0; shift -= 4) {
            if (((e >> shift) & 0xF) != 15) {
                digits.append(QChar(u'0' + ((e >> shift) & 0xF)));
            }
        }
        QCOMPARE(digits, m_chars[hz].srm);
    }
    // Every indexed unit is a distinct jtzi key, so equal counts mean that jtzi has no character
    // missing from the index.
    QCOMPARE(entries, m_chars.size());
    QCOMPARE(m_chars.value(u"的"_s).srm, u"2762"_s);
    QCOMPARE(m_chars.value(u"一"_s).srm, u"1"_s);
}

void TestShippedData::wordCodesFollowTheRule() {
    for (auto it = m_words.cbegin(); it != m_words.cend(); ++it) {
        const QString& hz = it.key();
        // Words must have at least two characters, and every character must itself be in jtzi.
        QVERIFY2(hz.size() >= 2, qPrintable(hz));
        for (QChar c : hz) {
            QVERIFY2(m_chars.contains(QString(c)), qPrintable(hz));
        }
        // The rule is computed a second time only on a mismatch, to put both codes in the failure
        // message.
        if (codeFromIndex(hz, m_index) != it->srm) {
            QFAIL(qPrintable(
                u"%1: %2, rule gives %3"_s.arg(hz, it->srm, codeFromIndex(hz, m_index))));
        }
        // Example: 一个 starts with 一, whose code is "1", so it must come from table jtci1.
        const int firstDigit = m_chars[hz.left(1)].srm[0].unicode() - u'0';
        QCOMPARE(m_wordTable[hz], firstDigit);
    }
    QCOMPARE(m_words.value(u"一个"_s).srm, u"1802"_s);
}

void TestShippedData::shortCodesArePrefixes() {
    QSet<QString> shortCoded;
    for (const QHash<QString, Codes>* table : {&m_chars, &m_words}) {
        for (auto it = table->cbegin(); it != table->cend(); ++it) {
            const Codes& c = *it;
            // jm1 is either absent or one digit that is a proper prefix of a longer srm; jm2 is
            // the same with two digits. With srm "2762", jm1 may be "2" and jm2 "27", but a
            // character coded "1" can have no jm1.
            QVERIFY2(c.jm1 == u" " ||
                         (c.jm1.size() == 1 && c.srm.size() > 1 && c.srm.startsWith(c.jm1)),
                     qPrintable(it.key()));
            QVERIFY2(c.jm2 == u" " ||
                         (c.jm2.size() == 2 && c.srm.size() > 2 && c.srm.startsWith(c.jm2)),
                     qPrintable(it.key()));
            // Collects every character or word that has a short code. The jmzici table must list
            // exactly this set.
            if (c.jm1 != u" " || c.jm2 != u" ") {
                shortCoded.insert(it.key());
            }
        }
    }
    QSet<QString> listed;
    QSqlQuery q = query(u"jtdb"_s, u"SELECT hz, srm FROM jmzici"_s);
    while (q.next()) {
        const QString hz = q.value(0).toString();
        // One-character texts are looked up in jtzi and longer ones in jtci. A text in neither
        // gives an empty srm, so the comparison fails.
        const Codes c = hz.size() == 1 ? m_chars.value(hz) : m_words.value(hz);
        QCOMPARE(q.value(1).toString(), c.srm);
        listed.insert(hz);
    }
    QCOMPARE(listed, shortCoded);
}

void TestShippedData::codeBooksFitTheirTables() {
    // Largest page that reads each table, and which code its rows carry.
    struct Book {
        // Names the qxdb table a book is read from.
        QString table;
        // Gives the largest page size that reads this table; the row-count check below derives its
        // minimum from it.
        int page;
        // Says which of the three codes of Codes the table's bianma column must equal.
        QString code; // "srm", "jm1" or "jm2"
    };
    const QList<Book> books{
        {u"less4"_s, 50, u"srm"_s}, {u"equal4"_s, 50, u"srm"_s}, {u"more4"_s, 50, u"srm"_s},
        {u"Zi1jm"_s, 50, u"jm1"_s}, {u"Zi2jm"_s, 50, u"jm2"_s},  {u"Ci1jm"_s, 25, u"jm1"_s},
        {u"Ci2jm"_s, 25, u"jm2"_s}, {u"Ci2"_s, 25, u"srm"_s},    {u"Ci3"_s, 20, u"srm"_s},
        {u"Ci4"_s, 15, u"srm"_s},   {u"Cid"_s, 12, u"srm"_s},    {u"playziku"_s, 50, u"srm"_s},
    };
    for (const Book& book : books) {
        QSqlQuery q = query(
            u"qxdb"_s, u"SELECT number, bianma, wenzhi FROM %1 ORDER BY rowid"_s.arg(book.table));
        int rows = 0;
        while (q.next()) {
            ++rows;
            const QString code = q.value(1).toString();
            const QString text = q.value(2).toString();
            const QString where = u"%1 row %2 %3 %4"_s.arg(book.table).arg(rows).arg(code, text);
            // The number column must count 1, 2, 3 … in stored order.
            QCOMPARE(q.value(0).toInt(), rows);
            // Whether a code and text belong in this table is decided by EntryFitsTable.
            QVERIFY2(EntryFitsTable(code, text, book.table), qPrintable(where));
            QVERIFY2(GbkText::isGb2312(text), qPrintable(where)); // simplified basic set only
            const Codes c = text.size() == 1 ? m_chars.value(text) : m_words.value(text);
            // A short-code row carries the short code, or the standard code
            // when that is already as short (一 owns "1").
            const QString shortCode = book.code == u"jm1" ? c.jm1 : c.jm2;
            // Trace: 一 has srm "1" and therefore no jm1, so its Zi1jm row carries "1". A character
            // with jm1 "2" would carry "2" there.
            const QString expected = book.code == u"srm" || shortCode == u" " ? c.srm : shortCode;
            QVERIFY2(code == expected, qPrintable(where + u", expected "_s + expected));
        }
        // The drills need more rows than a page; keep a margin of half a
        // page. The one-key tables hold just the ten owners of the digits,
        // which the drills repeat.
        if (book.code != u"jm1") {
            // Page plus half a page plus one: 50 → 76 rows, 25 → 38, 20 → 31, 15 → 23, 12 → 19.
            // The jm1 tables are exempt.
            QVERIFY2(rows >= book.page * 3 / 2 + 1, qPrintable(book.table));
        }
    }
    // Common items first.
    QSqlQuery first = query(u"qxdb"_s, u"SELECT wenzhi FROM equal4 ORDER BY rowid LIMIT 20"_s);
    QStringList top;
    while (first.next()) {
        top << first.value(0).toString();
    }
    // The first 20 rows of equal4 must include 的 and 我.
    QVERIFY(top.contains(u"的"_s) && top.contains(u"我"_s));
}

void TestShippedData::catalogueListsTheTwelveCodeBooks() {
    QSqlQuery q = query(u"qxdb"_s, u"SELECT ShowName, ActualName FROM TabelName ORDER BY rowid"_s);
    QStringList rows;
    while (q.next()) {
        rows << q.value(0).toString() + u'=' + q.value(1).toString();
    }
    // Both the display names and the order of the twelve entries are fixed.
    QCOMPARE(rows,
             (QStringList{u"少于四码汉字=less4"_s, u"四码汉字=equal4"_s, u"进阶汉字=more4"_s,
                          u"字一键简码=Zi1jm"_s, u"字二键简码=Zi2jm"_s, u"词一键简码=Ci1jm"_s,
                          u"词二键简码=Ci2jm"_s, u"二字词组训练=Ci2"_s, u"三字词组训练=Ci3"_s,
                          u"四字词组训练=Ci4"_s, u"多字词组训练=Cid"_s, u"游戏码本=playziku"_s}));
}

void TestShippedData::pictureTables() {
    // Every standard character code; each ColorZi answer must be one of them.
    QSet<QString> charCodes;
    for (const Codes& c : std::as_const(m_chars)) {
        charCodes.insert(c.srm);
    }
    for (const QString& table : {u"bixing"_s, u"ColorZi"_s}) {
        QSqlQuery q = query(u"qxdb"_s, u"SELECT bianma, picture FROM %1"_s.arg(table));
        int rows = 0;
        QSet<QString> answers;
        while (q.next()) {
            ++rows;
            const QString code = q.value(0).toString();
            // Each picture must decode as a PNG of at least 48 × 48 pixels.
            const QImage image = QImage::fromData(q.value(1).toByteArray(), "PNG");
            QVERIFY2(!image.isNull(), qPrintable(table + QString::number(rows)));
            QVERIFY(image.width() >= 48 && image.height() >= 48);
            if (table == u"bixing") {
                QVERIFY(code.size() == 1 && code[0].isDigit());
            } else {
                QVERIFY2(charCodes.contains(code), qPrintable(code));
            }
            answers.insert(code);
        }
        // Each picture table needs at least 60 rows.
        QVERIFY2(rows >= 60 && rows > 45, qPrintable(table));
        if (table == u"bixing") {
            // bixing answers are single digits, and all ten digits must occur.
            QCOMPARE(answers.size(), 10); // every stroke shape is drilled
        }
    }
}

void TestShippedData::keypadGroupsAndArticles() {
    QSqlQuery groups = query(u"qxdb"_s, u"SELECT bianma FROM skeyboard"_s);
    int n = 0;
    while (groups.next()) {
        const QString g = groups.value(0).toString();
        // Every keypad group is exactly six digits.
        QVERIFY2(g.size() == 6 &&
                     std::all_of(g.cbegin(), g.cend(), [](QChar c) { return c.isDigit(); }),
                 qPrintable(g));
        ++n;
    }
    QVERIFY(n >= 200);

    QSqlQuery articles =
        query(u"qxdb"_s, u"SELECT title, wenzhang, number FROM TestArticle ORDER BY rowid"_s);
    n = 0;
    while (articles.next()) {
        ++n;
        const QString title = articles.value(0).toString();
        const QString text = articles.value(1).toString();
        QVERIFY(!title.isEmpty());
        // The number column must count up from 1 in stored order.
        QCOMPARE(articles.value(2).toInt(), n);
        // Counts UTF-16 units in the CJK Unified Ideographs block U+4E00–U+9FFF.
        const auto han = std::count_if(text.cbegin(), text.cend(), [](QChar c) {
            return c.unicode() >= 0x4E00 && c.unicode() <= 0x9FFF;
        });
        QVERIFY2(han >= 480, qPrintable(title));
        QVERIFY2(std::none_of(text.cbegin(), text.cend(), [](QChar c) { return c.isSpace(); }),
                 qPrintable(title));
        // The whole article, title excluded, must encode to GBK.
        QVERIFY2(GbkText::encode(text).has_value(), qPrintable(title));
    }
    QVERIFY(n >= 4);
}

void TestShippedData::resultDatabaseIsEmpty() {
    // The record lists resultTable's columns in table order, so both the names and their order are
    // compared.
    const QSqlRecord columns = QSqlDatabase::database(u"result"_s).record(u"resultTable"_s);
    QStringList names;
    for (int i = 0; i < columns.count(); ++i) {
        names << columns.fieldName(i);
    }
    QCOMPARE(names, (QStringList{u"id"_s, u"frmName"_s, u"startTime"_s, u"userTime"_s,
                                 u"correctness"_s, u"typeSpeed"_s, u"validity"_s}));
    QSqlQuery q = query(u"result"_s, u"SELECT count(*) FROM resultTable"_s);
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toInt(), 0);
}

void TestShippedData::smallFiles() {
    // The file must be exactly two CRLF pairs.
    QCOMPARE(readFile(Share + u"/custlex/ZDYGBK.TXT"_s), QByteArray("\r\n\r\n"));

    const QByteArray filter = readFile(Share + u"/cleave/filter.dat"_s);
    // The trailing CRLF makes split end with an empty element, which the loop drops with mid(0,
    // size − 1).
    QVERIFY(filter.endsWith("\r\n"));
    const auto text = GbkText::decodeStrict(filter);
    QVERIFY(text.has_value());
    QSet<QChar> firsts;
    const QStringList lines = text->split(u"\r\n"_s);
    QVERIFY(lines.size() > 10);
    for (const QString& line : lines.mid(0, lines.size() - 1)) {
        // Each line is a key of one to four characters, six spaces, then a description of one to
        // six characters with no space.
        const qsizetype gap = line.indexOf(u"      "_s);
        QVERIFY2(gap >= 1 && gap <= 4 && !line.contains(u'\n'), qPrintable(line));
        const QString description = line.mid(gap + 6);
        QVERIFY2(!description.isEmpty() && description.size() <= 6 && !description.contains(u' '),
                 qPrintable(line));
        // No two lines may start with the same character.
        QVERIFY2(!firsts.contains(line[0]), qPrintable(line)); // the filter window refuses these
        firsts.insert(line[0]);
    }

    const QByteArray conf = readFile(Share + u"/fcitx5/inputmethod/tessel4.conf"_s);
    QVERIFY(conf.contains("Name=Tessel输入法第四版\n"));
    QVERIFY(conf.contains("File=table/tessel4.main.dict\n"));
    // Keypad keys for candidates 1 to 4, in this order; the drill tests below rely on "/" being 0
    // and "-" being 1.
    QVERIFY(conf.contains("[Table/Selection]\n0=KP_Divide\n1=KP_Subtract\n2=KP_Add\n"
                          "3=KP_Decimal\n"));
}

void TestShippedData::imTableMatchesCodes() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Recompiles the checked-in source, requires the result to match the shipped dictionary byte
    // for byte, then compares the dump with the source's entries in order.
    const QString compiled = dir.filePath(u"again.dict"_s);
    QCOMPARE(QProcess::execute(QStringLiteral(TESSEL_LIBIME_TABLEDICT),
                               {QStringLiteral(TESSEL_IM_SOURCE), compiled}),
             0);
    QVERIFY(readFile(compiled) == readFile(Share + u"/fcitx5/table/tessel4.main.dict"_s));

    const QStringList source = dataLines(readFile(QStringLiteral(TESSEL_IM_SOURCE)));
    const QStringList& dumped = m_dumped;
    // Sizes are compared first, so a length difference fails with a short message before the full
    // list comparison.
    QCOMPARE(dumped.size(), source.size());
    QCOMPARE(dumped, source);

    // Every standard and short code of the code database, and nothing else.
    QHash<QString, int> expected;
    // Counts every "code text" pair the code database defines. Each dumped entry must be such a
    // pair, counted once, and the number of distinct pairs must equal the number of dumped
    // entries.
    for (const QHash<QString, Codes>* table : {&m_chars, &m_words}) {
        for (auto it = table->cbegin(); it != table->cend(); ++it) {
            for (const QString& code : {it->srm, it->jm1, it->jm2}) {
                if (code != u" ") {
                    ++expected[code + u' ' + it.key()];
                }
            }
        }
    }
    QCOMPARE(qsizetype(expected.size()), dumped.size());
    for (const QString& entry : dumped) {
        QVERIFY2(expected.value(entry) == 1, qPrintable(entry));
    }
    // The first entry under 的's standard code must be 的, so 的 is the first candidate of "2762".
    const auto first2762 = std::find_if(dumped.cbegin(), dumped.cend(),
                                        [](const QString& e) { return e.startsWith(u"2762 "); });
    QVERIFY(first2762 != dumped.cend());
    QCOMPARE(*first2762, u"2762 的"_s);
}

void TestShippedData::everyDrillRowIsTypedByItsCodeAndOneKey() {
    // The keys the help book teaches for each drill's targets: "/" (or Space)
    // for the first candidate, "-" for the second.
    const QList<std::pair<QString, QString>> drills{
        {u"less4"_s, u"KP_Divide"_s},   {u"equal4"_s, u"KP_Divide"_s},
        {u"more4"_s, u"KP_Divide"_s},   {u"Zi1jm"_s, u"KP_Divide"_s},
        {u"Zi2jm"_s, u"KP_Divide"_s},   {u"Ci1jm"_s, u"KP_Subtract"_s},
        {u"Ci2jm"_s, u"KP_Subtract"_s}, {u"Ci2"_s, u"KP_Divide"_s},
        {u"Ci3"_s, u"KP_Divide"_s},     {u"Ci4"_s, u"KP_Divide"_s},
        {u"Cid"_s, u"KP_Divide"_s}};
    const auto conf = readConf(readFile(Share + u"/fcitx5/inputmethod/tessel4.conf"_s));
    const QHash<QString, QString> selection = conf.value(u"Table/Selection"_s);
    // A missing PageSize reads as 0, so the position check below then fails for every drill.
    const int pageSize = conf.value(u"Table"_s).value(u"PageSize"_s).toInt();
    for (const auto& [table, key] : drills) {
        // The key selects this candidate, and the candidate is on the first page.
        const int position = selection.key(key, u"-1"_s).toInt();
        QVERIFY2(position >= 0 && position < pageSize, qPrintable(table + u' ' + key));
        int rowCount = 0;
        QStringList wrong;
        for (const auto& [code, text] : rows(table)) {
            ++rowCount;
            // indexOf gives −1 when the code is absent or its candidates lack the text, so the
            // message then reports candidate 0.
            const qsizetype found = m_candidates.value(code).indexOf(text);
            if (found != position) {
                wrong << u"%1 %2 is candidate %3"_s.arg(code, text).arg(found + 1);
            }
        }
        QVERIFY2(rowCount > 0, qPrintable(table));
        QVERIFY2(wrong.isEmpty(),
                 qPrintable(u"%1: %2 of %3 rows not typed with %4, e.g. %5"_s.arg(table)
                                .arg(wrong.size())
                                .arg(rowCount)
                                .arg(key, wrong.value(0))));
    }
    // Digits are codes only; the keys that end a code in the keypad practice
    // end one here ("/" and Space, which fcitx5's table engine always takes).
    QVERIFY(conf.value(u"Table"_s).value(u"AutoSelect"_s) == u"True");
    // Slot 0 must be KP_Divide.
    QCOMPARE(selection.value(u"0"_s), u"KP_Divide"_s);
    // Every selection key must be a KP_ keysym not ending in a digit, so that keypad digits are
    // never taken as selection keys.
    for (const QString& k : selection) {
        QVERIFY2(k.startsWith(u"KP_"_s) && !k.back().isDigit(), qPrintable(k));
    }
}

void TestShippedData::shortCodesHaveOneCharacterAndOneWord() {
    // Who holds each short code in the code database.
    QHash<QString, QStringList> charsOf;
    QHash<QString, QStringList> wordsOf;
    // Maps each short code to every character (charsOf) and every word (wordsOf) that holds it.
    for (auto [table, owners] : {std::pair{&m_chars, &charsOf}, std::pair{&m_words, &wordsOf}}) {
        for (auto it = table->cbegin(); it != table->cend(); ++it) {
            for (const QString& jm : {it->jm1, it->jm2}) {
                if (jm != u" ") {
                    (*owners)[jm].append(it.key());
                }
            }
        }
    }
    for (int keys = 1; keys <= 2; ++keys) {
        // The short-code tables: one row per code, the character first among
        // the code's candidates and the word second.
        QHash<QString, QString> charOwner;
        QHash<QString, QString> wordOwner;
        // Position 0 pairs the character tables with charOwner, and position 1 pairs the word
        // tables with wordOwner.
        for (auto [table, owners, position] : {std::tuple{u"Zi%1jm"_s.arg(keys), &charOwner, 0},
                                               std::tuple{u"Ci%1jm"_s.arg(keys), &wordOwner, 1}}) {
            for (const auto& [code, text] : rows(table)) {
                const QString where = table + u' ' + code + u' ' + text;
                // The code must have exactly `keys` digits and appear only once in its table.
                QVERIFY2(code.size() == keys && !owners->contains(code), qPrintable(where));
                owners->insert(code, text);
                QVERIFY2(m_candidates.value(code).indexOf(text) == position, qPrintable(where));
                // Its short code, or its standard code when that is this short.
                const Codes c = position == 0 ? m_chars.value(text) : m_words.value(text);
                // The text's matching short code equals the row's code, or its standard code is
                // already this short (as with 一 and "1").
                QVERIFY2((keys == 1 ? c.jm1 : c.jm2) == code || c.srm == code, qPrintable(where));
            }
        }
        // A word owner only where a character owner comes first.
        for (auto it = wordOwner.cbegin(); it != wordOwner.cend(); ++it) {
            // Every word-owned code must also have a character owner.
            QVERIFY2(charOwner.contains(it.key()), qPrintable(it.key()));
        }
        // Every short code of the code database belongs to one character and
        // one word, and those are the owners in the tables.
        for (auto [owners, holders] :
             {std::pair{&charOwner, &charsOf}, std::pair{&wordOwner, &wordsOf}}) {
            for (auto it = holders->cbegin(); it != holders->cend(); ++it) {
                // Only codes of this length are checked. A code held in jtdb but missing from the
                // table gives an empty owner, so the comparison fails. A code held by two texts
                // fails too.
                if (it.key().size() == keys) {
                    QCOMPARE(*it, QStringList{owners->value(it.key())});
                }
            }
        }
        if (keys == 1) {
            // All ten one-digit codes must have a character owner.
            QCOMPARE(charOwner.size(), 10); // every digit types a character
        } else {
            QVERIFY(charOwner.size() >= 80 && wordOwner.size() >= 80);
        }
    }
}

void TestShippedData::typingExamplesAreTrue() {
    // The help page and the documents show examples "type this code, then
    // this key, and you get this"; each must hold in the compiled table.
    const auto selection = readConf(readFile(Share + u"/fcitx5/inputmethod/tessel4.conf"_s))
                               .value(u"Table/Selection"_s);
    // Maps the key characters the documents show to the keysyms used in the conf.
    const QHash<QString, QString> keysyms{{u"/"_s, u"KP_Divide"_s},
                                          {u"-"_s, u"KP_Subtract"_s},
                                          {u"+"_s, u"KP_Add"_s},
                                          {u"."_s, u"KP_Decimal"_s}};
    // An empty key means the example commits by itself, so the code must have six digits and
    // exactly one candidate. Otherwise the key's slot must be the text's candidate position.
    auto check = [&](const QString& text, const QString& code, const QString& key) {
        const QString where = text + u' ' + code + u' ' + key;
        if (key.isEmpty()) { // commits by itself: six digits, one candidate
            QVERIFY2(code.size() == 6 && m_candidates.value(code) == QStringList{text},
                     qPrintable(where));
        } else {
            // An unknown key or an unbound keysym gives "-1", which fails unless the text is
            // missing too. In that case indexOf is also −1 and the check passes.
            const QString position = selection.key(keysyms.value(key), u"-1"_s);
            QVERIFY2(m_candidates.value(code).indexOf(text) == position.toInt(), qPrintable(where));
        }
    };
    const QString page =
        QString::fromUtf8(readFile(Share + u"/tessel/help/qxcaihelp2002/typing.html"_s));
    const QString fragment = QString::fromUtf8(readFile(QStringLiteral(TESSEL_DOC_EXAMPLES)));
    // Captures text, digit code and an optional one-character key from each HTML example row.
    static const QRegularExpression htmlRow(
        uR"(<tr><td>(\S+)</td><td><span class="code">(\d+)</span>(?: <span class="code">(.)</span>)?</td>)"_s);
    // MultilineOption lets ^ and $ match at each line of the Markdown fragment.
    static const QRegularExpression markdownRow(
        uR"(^\| (\S+) \| `(\d+)`(?: `(.)`)? \| [^|`]+ \|$)"_s, QRegularExpression::MultilineOption);
    for (const auto& [text, pattern] :
         {std::pair{&page, &htmlRow}, std::pair{&fragment, &markdownRow}}) {
        int examples = 0;
        for (auto it = pattern->globalMatch(*text); it.hasNext();) {
            const auto m = it.next();
            check(m.captured(1), m.captured(2), m.captured(3));
            ++examples;
        }
        // At least six matches are required in each source, so a changed format cannot pass by
        // matching nothing.
        QVERIFY(examples >= 6);
    }
    // The short-code tables of the page: every row's character is the first
    // candidate of its code and its word the second.
    static const QRegularExpression ownerRow(
        uR"(<tr><td class="code">(\d+)</td><td>([^<]+)</td><td>([^<]+)</td></tr>)"_s);
    int owners = 0;
    // Captures code, character and word. A word of "—" means the code has no word owner, so only
    // the character is checked.
    for (auto it = ownerRow.globalMatch(page); it.hasNext(); ++owners) {
        const auto m = it.next();
        const QStringList candidates = m_candidates.value(m.captured(1));
        QVERIFY2(candidates.value(0) == m.captured(2), qPrintable(m.captured(0)));
        QVERIFY2(m.captured(3) == u"—" || candidates.value(1) == m.captured(3),
                 qPrintable(m.captured(0)));
    }
    QVERIFY(owners >= 100);

    // README.md and docs/data.md show exactly the generated examples.
    const QString begin = u"<!-- typing-examples: generated from the shipped data; cmake --build "
                          "build --target update_typing_docs -->\n"_s;
    const QString end = u"<!-- /typing-examples -->"_s;
    // TESSEL_EXAMPLE_DOCS is a semicolon-separated list of files.
    for (const QString& doc : QStringLiteral(TESSEL_EXAMPLE_DOCS).split(u';')) {
        const QString text = QString::fromUtf8(readFile(doc));
        const qsizetype from = text.indexOf(begin);
        const qsizetype to = text.indexOf(end);
        QVERIFY2(from >= 0 && to > from, qPrintable(doc + u": no typing-examples markers"_s));
        // The text between the markers must equal the generated fragment exactly.
        QVERIFY2(text.mid(from + begin.size(), to - from - begin.size()) == fragment,
                 qPrintable(doc + u" shows other typing examples than the data gives; run "
                                  "cmake --build build --target update_typing_docs"_s));
    }
}

void TestShippedData::supplementOnlyFillsUnihanGaps() {
    QString error;
    // On failure each reader leaves an empty result and sets error, which the message shows.
    const auto unihan =
        tessel::codes::readFourCornerCodes(QStringLiteral(TESSEL_UNIHAN_FILE), &error);
    QVERIFY2(unihan, qPrintable(error));
    const auto supplement =
        tessel::codes::readSupplementaryCodes(QStringLiteral(TESSEL_FOURCORNER_SUPPLEMENT), &error);
    QVERIFY2(supplement, qPrintable(error));
    for (auto it = supplement->cbegin(); it != supplement->cend(); ++it) {
        const char32_t cp = it.key();
        const QString hz = QString::fromUcs4(&cp, 1);
        // A supplemented code point must have no Unihan code.
        QVERIFY2(!unihan->contains(cp), qPrintable(hz + u" has a code in Unihan"_s));
        // Only characters the generator codes at all; the shipped code is
        // the supplement's.
        QVERIFY2(GbkText::isDoubleByteLead(hz), qPrintable(hz));
        // The shipped standard code must be the one standardCharCode derives from the supplement
        // entry.
        QCOMPARE(m_chars.value(hz).srm, tessel::codes::standardCharCode(*it));
    }
}

void TestShippedData::everyCommonAndShippedCharacterIsTyped() {
    // The characters a learner meets: all of GB2312, and every Chinese
    // character of the shipped articles, help books and code books.
    QSet<QString> wanted;
    int gb2312 = 0;
    // This is the GB2312 hanzi area in EUC bytes: rows 0xB0–0xF7, cells 0xA1–0xFE, 72 × 94 = 6768
    // positions. A few positions hold no character and fail the checks, which leaves 6763.
    for (int row = 0xB0; row <= 0xF7; ++row) {
        for (int cell = 0xA1; cell <= 0xFE; ++cell) {
            const char bytes[2]{char(row), char(cell)};
            const auto hz = GbkText::decodeStrict(QByteArray(bytes, 2));
            if (hz && hz->size() == 1 && hz->at(0).script() == QChar::Script_Han &&
                GbkText::isGb2312(*hz)) {
                wanted.insert(*hz);
                ++gb2312;
            }
        }
    }
    QCOMPARE(gb2312, 6763);
    // Adds each Han-script UTF-16 unit of the text as a one-character string.
    auto addHan = [&wanted](const QString& text) {
        for (QChar c : text) {
            if (c.script() == QChar::Script_Han) {
                wanted.insert(QString(c));
            }
        }
    };
    QSqlQuery articles = query(u"qxdb"_s, u"SELECT title, wenzhang FROM TestArticle"_s);
    while (articles.next()) {
        addHan(articles.value(0).toString() + articles.value(1).toString());
    }
    for (const QString& table :
         {u"less4"_s, u"equal4"_s, u"more4"_s, u"Zi1jm"_s, u"Zi2jm"_s, u"Ci1jm"_s, u"Ci2jm"_s,
          u"Ci2"_s, u"Ci3"_s, u"Ci4"_s, u"Cid"_s, u"playziku"_s}) {
        for (const auto& row : rows(table)) {
            addHan(row.second);
        }
    }
    int helpPages = 0;
    // Scans both the help sources and the shipped help recursively for .html files.
    for (const QString& folder : {QStringLiteral(TESSEL_HELP_SOURCES), Share + u"/tessel/help"_s}) {
        for (QDirIterator it(folder, {u"*.html"_s}, QDir::Files, QDirIterator::Subdirectories);
             it.hasNext();) {
            addHan(QString::fromUtf8(readFile(it.next())));
            ++helpPages;
        }
    }
    QVERIFY(helpPages >= 10);

    QStringList uncoded;
    QStringList untyped;
    // A wanted character missing from jtzi is reported as uncoded. One whose standard code does
    // not offer it anywhere among the candidates is reported as untyped.
    for (const QString& hz : std::as_const(wanted)) {
        const auto it = m_chars.constFind(hz);
        if (it == m_chars.cend()) {
            uncoded << hz;
        } else if (!m_candidates.value(it->srm).contains(hz)) {
            untyped << hz + u' ' + it->srm;
        }
    }
    // Sorting keeps the failure messages in a stable order.
    uncoded.sort();
    untyped.sort();
    QVERIFY2(uncoded.isEmpty(), qPrintable(u"no code in jtzi: "_s + uncoded.join(u' ')));
    QVERIFY2(untyped.isEmpty(),
             qPrintable(u"not typed by its code in the compiled table: "_s + untyped.join(u", ")));
}

void TestShippedData::drillRowsFitTheirBoxes() {
    // Every row of every drill's code book can be judged right in that
    // drill's answer box: a box that judges at a fixed number of characters
    // needs targets of exactly that length, a single-character box single
    // characters, and no target may be longer than the box takes.
    int checked = 0;
    // Checks each exercise in both its small and large form.
    for (const QString& exercise : DrillScreens::exerciseNames()) {
        const QString screen = DrillScreens::screenForExercise(exercise);
        for (bool small : {true, false}) {
            const auto config =
                DrillScreens::config(DrillScreens::formFor(screen, small), exercise);
            QVERIFY2(config, qPrintable(exercise));
            if (config->rule == JudgeRule::CodeTries) {
                continue; // pictures answered with digits, no text to judge
            }
            QStringList misfits;
            for (const auto& [code, text] : rows(config->table)) {
                const qsizetype n = text.size();
                // Example: with FixedLength and judgeLength 2, "我们" fits but "中国人" does not. An
                // inputLimit of 0 sets no length bound.
                const bool fits =
                    (config->rule != JudgeRule::FixedLength || n == config->judgeLength) &&
                    (config->rule != JudgeRule::AnyText || n == 1) &&
                    (config->inputLimit == 0 || n <= config->inputLimit);
                if (!fits) {
                    misfits << text + u' ' + code;
                }
                ++checked;
            }
            QVERIFY2(misfits.isEmpty(),
                     qPrintable(u"%1 (%2): %3 rows its box cannot judge right: %4"_s
                                    .arg(exercise, config->formName)
                                    .arg(misfits.size())
                                    .arg(misfits.join(u", "))));
        }
    }
    // Rows are counted once per form, so each exercise's table is counted twice.
    QVERIFY(checked > 10000);
}

void TestShippedData::generatorIsDeterministic() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QProcess generator;
    // The generator's standard error is passed through to the test log.
    generator.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    generator.start(QStringLiteral(TESSEL_DATAGEN),
                    {u"--unihan"_s, QStringLiteral(TESSEL_UNIHAN_FILE),
                     u"--fourcorner-supplement"_s, QStringLiteral(TESSEL_FOURCORNER_SUPPLEMENT),
                     u"--dict"_s, QStringLiteral(TESSEL_WORD_COUNTS_FILE), u"--articles"_s,
                     QStringLiteral(TESSEL_ARTICLES_DIR), u"--filter"_s,
                     QStringLiteral(TESSEL_FILTER_SOURCE), u"--out"_s, dir.path(), u"--im-source"_s,
                     dir.filePath(u"tessel4.txt"_s), u"--doc-examples"_s,
                     dir.filePath(u"examples.md"_s)});
    // Allows two minutes. A timeout fails here before the exit code is read.
    QVERIFY(generator.waitForFinished(120000));
    QCOMPARE(generator.exitCode(), 0);
    for (const QString& file :
         {u"tessel/qxdb.dat"_s, u"tessel/resultDB.dat"_s, u"cleave/jtdb.dat"_s,
          u"cleave/filter.dat"_s, u"custlex/JtAutoZIndex.dat"_s, u"custlex/ZDYGBK.TXT"_s,
          u"fcitx5/inputmethod/tessel4.conf"_s, u"tessel/help/qxcaihelp2002/typing.html"_s}) {
        const QByteArray again = readFile(dir.filePath(file));
        // The non-empty check keeps two files that are both missing from comparing equal as empty
        // arrays.
        QVERIFY2(!again.isEmpty() && again == readFile(Share + u'/' + file), qPrintable(file));
    }
    // The input-method source and the example fragment are written to temporary paths and compared
    // with the checked-in copies.
    QVERIFY(readFile(dir.filePath(u"tessel4.txt"_s)) == readFile(QStringLiteral(TESSEL_IM_SOURCE)));
    QVERIFY(readFile(dir.filePath(u"examples.md"_s)) ==
            readFile(QStringLiteral(TESSEL_DOC_EXAMPLES)));
}

QTEST_MAIN(TestShippedData)
#include "TestShippedData.moc"
