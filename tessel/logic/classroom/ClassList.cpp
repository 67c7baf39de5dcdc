/*
 * Turns a class-list file into a checked list of names. read fetches the bytes under a size cap,
 * decode chooses UTF-8 or falls back to GBK, and parse walks the CSV rows, taking the trimmed
 * first field of each. parse stops at the first unusable, overlong or repeated name and reports it
 * through the optional error text, so a list is accepted whole or not at all.
 */
#include "logic/classroom/ClassList.h"

#include "platform/GbkText.h"
#include "platform/SpreadsheetCsv.h"
#include "platform/UserFile.h"

#include <QSet>
#include <QStringDecoder>

namespace Classroom {

namespace ClassList {

namespace {

// Every failure path reports through here, so a caller may pass a null error pointer and still get
// nullopt.
void setError(QString* error, const QString& text) {
    if (error)
        *error = text;
}

// The UTF-8 byte-order mark is stripped first, then strict UTF-8 is tried. Any decoding error
// sends the whole stripped buffer to the GBK decoder instead, so a file is never decoded partly
// one way and partly the other.
QString decode(const QByteArray& bytes) {
    QByteArray data = bytes;
    if (data.startsWith("\xEF\xBB\xBF"))
        data.remove(0, 3);
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8(data);
    if (!utf8.hasError())
        return text;
    return GbkText::decode(data);
}

bool isHeading(const QString& name) {
    static const QStringList headings{QStringLiteral("姓名"), QStringLiteral("名字"),
                                      QStringLiteral("学生"), QStringLiteral("name")};
    return headings.contains(name, Qt::CaseInsensitive);
}

} // namespace

std::optional<QStringList> parse(const QByteArray& bytes, QString* error) {
    QStringList names;
    QSet<QString> seen;
    const QList<QStringList> rows = SpreadsheetCsv::parse(decode(bytes));
    for (qsizetype r = 0; r < rows.size(); ++r) {
        const QString name = rows[r].value(0).trimmed();
        // A heading word is skipped only while no name has been accepted yet. A later row reading
        // "name" counts as a learner. Blank first cells are skipped anywhere.
        if (name.isEmpty() || (names.isEmpty() && isHeading(name)))
            continue;
        // The number counts from 1 over all CSV records, skipped blank and heading rows included,
        // so it matches the spreadsheet's row.
        const int line = int(r) + 1;
        for (QChar c : name)
            if (c.category() == QChar::Other_Control || c == QChar(0xFFFD)) {
                setError(error, QStringLiteral("名单第 %1 行的名字里有无法使用的字符。").arg(line));
                return std::nullopt;
            }
        // size() counts UTF-16 units, so a character outside the Basic Multilingual Plane uses two
        // of the maxNameLength.
        if (name.size() > maxNameLength) {
            setError(error, QStringLiteral("名单第 %1 行的名字太长（最多 %2 个字）。")
                                .arg(line)
                                .arg(maxNameLength));
            return std::nullopt;
        }
        // The comparison is exact and case-sensitive, after trimming.
        if (seen.contains(name)) {
            setError(error, QStringLiteral("名单里有重复的名字：%1。请让每个名字都不同"
                                           "（例如加上学号）。")
                                .arg(name));
            return std::nullopt;
        }
        seen.insert(name);
        names << name;
    }
    if (names.isEmpty()) {
        setError(error, QStringLiteral("名单里没有名字。"));
        return std::nullopt;
    }
    return names;
}

std::optional<QStringList> read(const QString& path, QString* error) {
    QString why;
    // The maxFileBytes cap applies here. The reader's reason text is placed into the Chinese
    // message together with the path.
    const auto bytes = UserFile::read(path, maxFileBytes, nullptr, &why);
    if (!bytes) {
        setError(error, QStringLiteral("无法打开名单文件 %1：%2").arg(path, why));
        return std::nullopt;
    }
    return parse(*bytes, error);
}

} // namespace ClassList

} // namespace Classroom
