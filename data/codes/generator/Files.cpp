// "jtdb.dat", the code index, the custom-word store, the filter list and the
// input-method files.
#include "Outputs.h"
#include "SqliteFile.h"

#include "CodeRules.h"

#include "platform/GbkText.h"

#include <QFile>
#include <QMap>
#include <QSaveFile>

#include <algorithm>

using namespace Qt::StringLiterals;
using tessel::codes::CharEntry;
using tessel::codes::CodeSet;
using tessel::codes::WordEntry;

namespace outputs {

namespace {

// A missing short code is stored as one blank.
QString orBlank(const QString& s) {
    return s.isEmpty() ? u" "_s : s;
}

} // namespace

bool writeBytes(const QString& path, const QByteArray& bytes, QString* error) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        *error = u"cannot write %1: %2"_s.arg(path, file.errorString());
        return false;
    }
    return true;
}

bool writeCodeDatabase(const QString& path, const CodeSet& codes, QString* error) {
    SqliteFile db(path, u"jtdb"_s);
    QStringList tables{u"jtzi"_s, u"jmzici"_s};
    for (int d = 0; d < 10; ++d) {
        tables.append(u"jtci%1"_s.arg(d));
    }
    for (const QString& t : tables) {
        db.exec(u"CREATE TABLE %1 (hz TEXT, srm TEXT, jm1 TEXT, jm2 TEXT)"_s.arg(t));
    }
    const QStringList columns{u"hz"_s, u"srm"_s, u"jm1"_s, u"jm2"_s};
    QList<QVariantList> zi;
    QList<QVariantList> shortCoded;
    for (const CharEntry& c : codes.chars()) {
        const QVariantList row{c.hz, c.code, orBlank(c.jm1), orBlank(c.jm2)};
        zi.append(row);
        if (!c.jm1.isEmpty() || !c.jm2.isEmpty()) {
            shortCoded.append(row);
        }
    }
    QList<QList<QVariantList>> ci(10);
    for (const WordEntry& w : codes.words()) {
        const QVariantList row{w.hz, w.code, orBlank(w.jm1), orBlank(w.jm2)};
        ci[w.code[0].unicode() - u'0'].append(row);
        if (!w.jm1.isEmpty() || !w.jm2.isEmpty()) {
            shortCoded.append(row);
        }
    }
    db.insertRows(u"jtzi"_s, columns, zi);
    db.insertRows(u"jmzici"_s, columns, shortCoded);
    for (int d = 0; d < 10; ++d) {
        db.insertRows(u"jtci%1"_s.arg(d), columns, ci[d]);
    }
    for (const QString& t : tables) {
        db.exec(u"CREATE INDEX %1_hz ON %1 (hz)"_s.arg(t));
    }
    if (!db.finish()) {
        *error = u"jtdb.dat: "_s + db.error();
        return false;
    }
    return true;
}

bool writeCodeIndex(const QString& path, const CodeSet& codes, QString* error) {
    QByteArray bytes(2 * 65536, char(0xFF));
    for (const CharEntry& c : codes.chars()) {
        const char16_t unit = c.hz[0].unicode();
        const quint16 entry = tessel::codes::packIndexEntry(c.code);
        bytes[2 * unit] = char(entry >> 8);
        bytes[2 * unit + 1] = char(entry & 0xFF);
    }
    return writeBytes(path, bytes, error);
}

bool writeEmptyCustomWords(const QString& path, QString* error) {
    return writeBytes(path, "\r\n\r\n", error);
}

bool writeFilterList(const QString& path, const QString& sourcePath, QString* error) {
    QFile source(sourcePath);
    if (!source.open(QIODevice::ReadOnly)) {
        *error = u"cannot read %1"_s.arg(sourcePath);
        return false;
    }
    QByteArray out;
    for (const QString& line : QString::fromUtf8(source.readAll()).split(u'\n')) {
        const QStringList fields = line.simplified().split(u' ', Qt::SkipEmptyParts);
        if (fields.isEmpty() || fields[0].startsWith(u'#')) {
            continue;
        }
        const auto bytes = fields.size() == 2 ? GbkText::encode(fields[0] + u"      "_s + fields[1])
                                              : std::nullopt;
        if (!bytes || fields[0].size() > 4 || fields[1].size() > 6) {
            *error = u"%1: bad filter line \"%2\""_s.arg(sourcePath, line);
            return false;
        }
        out += *bytes + "\r\n";
    }
    return writeBytes(path, out, error);
}

bool writeImTableSource(const QString& path, const CodeSet& codes, QString* error) {
    // The candidates of each code in the order the input method offers them
    // (the table keeps its order: OrderPolicy=No, no learning).
    QByteArray text = "KeyCode=0123456789\nLength=6\n[Data]\n";
    const auto& candidates = codes.candidates();
    for (auto it = candidates.cbegin(); it != candidates.cend(); ++it) {
        for (const QString& candidate : *it) {
            text += it.key().toLatin1() + ' ' + candidate.toUtf8() + '\n';
        }
    }
    return writeBytes(path, text, error);
}

const QList<SelectionKey>& selectionKeys() {
    static const QList<SelectionKey> keys{{u"KP_Divide"_s, u"/"_s},
                                          {u"KP_Subtract"_s, u"-"_s},
                                          {u"KP_Add"_s, u"+"_s},
                                          {u"KP_Decimal"_s, u"."_s}};
    return keys;
}

bool writeImConf(const QString& path, QString* error) {
    // Digits are codes. The keys that end a group in the keypad practice end
    // a code here: "/" and Space commit the first candidate, and so does "*"
    // (fcitx5's table engine commits the first candidate before a key that is
    // neither a code nor a selection key, then passes that key on). The
    // keypad's "-", "+" and "." select the second, third and fourth
    // candidate; a page shows just the candidates these keys reach. A code
    // of the table's full length with a single candidate commits itself.
    QString selection;
    for (qsizetype i = 0; i < selectionKeys().size(); ++i) {
        selection += u"%1=%2\n"_s.arg(i).arg(selectionKeys()[i].keysym);
    }
    const QString conf = uR"([InputMethod]
Name=Tessel输入法第四版
Icon=fcitx-table
Label=T4
LangCode=zh_CN
Addon=table
Configurable=True

[Table]
File=table/tessel4.main.dict
OrderPolicy=No
PageSize=%1
AutoSelect=True
AutoSelectLength=-1
NoMatchAutoSelectLength=0
UseFullWidth=False
Learning=False
AutoPhraseLength=0
SaveAutoPhraseAfter=-1
UseSystemLanguageModel=False
UseContextRelatedOrder=False
Hint=False

[Table/Selection]
%2
[Table/PrevPage]
0=Up

[Table/NextPage]
0=Down
)"_s.arg(selectionKeys().size())
                             .arg(selection);
    return writeBytes(path, conf.toUtf8(), error);
}

} // namespace outputs
