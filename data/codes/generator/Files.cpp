// "jtdb.dat", the code index, the custom-word store, the filter list and the
// input-method files.
#include "Outputs.h"
#include "SqliteFile.h"

#include "CodeRules.h"
#include "Gbk.h"

#include <QFile>
#include <QMap>
#include <QSaveFile>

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

bool writeBytes(const QString& path, const QByteArray& bytes, QString* error) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        *error = u"cannot write %1: %2"_s.arg(path, file.errorString());
        return false;
    }
    return true;
}

} // namespace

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
    tessel::codes::Gbk gbk;
    QByteArray out;
    for (const QString& line : QString::fromUtf8(source.readAll()).split(u'\n')) {
        const QStringList fields = line.simplified().split(u' ', Qt::SkipEmptyParts);
        if (fields.isEmpty() || fields[0].startsWith(u'#')) {
            continue;
        }
        const auto bytes =
            fields.size() == 2 ? gbk.encode(fields[0] + u"      "_s + fields[1]) : std::nullopt;
        if (!bytes || fields[0].size() > 4 || fields[1].size() > 6) {
            *error = u"%1: bad filter line \"%2\""_s.arg(sourcePath, line);
            return false;
        }
        out += *bytes + "\r\n";
    }
    return writeBytes(path, out, error);
}

bool writeImTableSource(const QString& path, const CodeSet& codes, QString* error) {
    // Candidates of one code, most frequent first. A character's frequency is
    // its summed count over the dictionary's words, so it compares directly
    // with a word's count; on a tie characters come first, then the order of
    // the lists.
    struct Candidate {
        qint64 frequency;
        qsizetype order;
        QString text;
    };
    QMap<QString, QList<Candidate>> byCode;
    qsizetype order = 0;
    for (const CharEntry& c : codes.chars()) {
        for (const QString& code : {c.code, c.jm1, c.jm2}) {
            if (!code.isEmpty()) {
                byCode[code].append({c.frequency, order, c.hz});
            }
        }
        ++order;
    }
    for (const WordEntry& w : codes.words()) {
        for (const QString& code : {w.code, w.jm1, w.jm2}) {
            if (!code.isEmpty()) {
                byCode[code].append({w.count, order, w.hz});
            }
        }
        ++order;
    }
    QByteArray text = "KeyCode=0123456789\nLength=6\n[Data]\n";
    for (auto it = byCode.begin(); it != byCode.end(); ++it) {
        std::sort(it->begin(), it->end(), [](const Candidate& a, const Candidate& b) {
            return a.frequency != b.frequency ? a.frequency > b.frequency : a.order < b.order;
        });
        for (const Candidate& c : std::as_const(*it)) {
            text += it.key().toLatin1() + ' ' + c.text.toUtf8() + '\n';
        }
    }
    return writeBytes(path, text, error);
}

bool writeImConf(const QString& path, QString* error) {
    // Digits are codes, so the selection keys are cleared; a code of the
    // table's full length commits itself.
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

[Table/PrevPage]
0=Up

[Table/NextPage]
0=Down
)"_s;
    return writeBytes(path, conf.toUtf8(), error);
}

} // namespace outputs
