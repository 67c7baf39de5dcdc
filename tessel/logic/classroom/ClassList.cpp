#include "logic/classroom/ClassList.h"

#include "platform/GbkText.h"

#include <QFile>
#include <QSet>
#include <QStringDecoder>

namespace Classroom {

QList<QStringList> parseCsv(const QString& text) {
    QList<QStringList> rows;
    QStringList row;
    QString field;
    bool quoted = false;
    bool fieldStarted = false;
    auto endField = [&] {
        row << field;
        field.clear();
        fieldStarted = false;
    };
    auto endRow = [&] {
        endField();
        rows << row;
        row.clear();
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            if (c == QLatin1Char('"')) {
                if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('"')) {
                    field += c;
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                field += c;
            }
        } else if (c == QLatin1Char('"') && !fieldStarted) {
            quoted = true;
            fieldStarted = true;
        } else if (c == QLatin1Char(',')) {
            endField();
        } else if (c == QLatin1Char('\n')) {
            endRow();
        } else if (c != QLatin1Char('\r')) {
            field += c;
            fieldStarted = true;
        }
    }
    if (fieldStarted || !field.isEmpty() || !row.isEmpty())
        endRow();
    return rows;
}

QString csvField(const QString& value) {
    static const QString special = QStringLiteral(",\"\r\n");
    bool needsQuotes = false;
    for (QChar c : value)
        needsQuotes = needsQuotes || special.contains(c);
    if (!needsQuotes)
        return value;
    QString doubled = value;
    doubled.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + doubled + QLatin1Char('"');
}

namespace ClassList {

namespace {

void setError(QString* error, const QString& text) {
    if (error)
        *error = text;
}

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
    const QList<QStringList> rows = parseCsv(decode(bytes));
    for (qsizetype r = 0; r < rows.size(); ++r) {
        const QString name = rows[r].value(0).trimmed();
        if (name.isEmpty() || (names.isEmpty() && isHeading(name)))
            continue;
        const int line = int(r) + 1;
        for (QChar c : name)
            if (c.category() == QChar::Other_Control || c == QChar(0xFFFD)) {
                setError(error, QStringLiteral("名单第 %1 行的名字里有无法使用的字符。").arg(line));
                return std::nullopt;
            }
        if (name.size() > maxNameLength) {
            setError(error, QStringLiteral("名单第 %1 行的名字太长（最多 %2 个字）。")
                                .arg(line)
                                .arg(maxNameLength));
            return std::nullopt;
        }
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
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        setError(error, QStringLiteral("无法打开名单文件 %1：%2").arg(path, file.errorString()));
        return std::nullopt;
    }
    return parse(file.readAll(), error);
}

} // namespace ClassList

} // namespace Classroom
