#include "logic/progress/ProgressExport.h"

#include "logic/progress/ProgressStore.h"
#include "logic/results/ResultStore.h"

#include "platform/Database.h"
#include "platform/Recordset.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringList>

#include <functional>

namespace ProgressExport {

namespace {

QString csvField(const QString& text) {
    if (!text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('"')) &&
        !text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r')))
        return text;
    QString quoted = text;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

// A CSV file written whole or not at all.
class CsvFile {
public:
    explicit CsvFile(const QString& path)
        : m_file(path) {}
    bool open() {
        if (!m_file.open(QIODevice::WriteOnly))
            return false;
        m_file.write("\xEF\xBB\xBF");
        return true;
    }
    void line(const QStringList& fields) { m_file.write(csvLine(fields).toUtf8() + "\r\n"); }
    bool commit() { return m_file.commit(); }
    QString errorText() const {
        return QStringLiteral("无法写入文件“%1”：%2").arg(m_file.fileName(), m_file.errorString());
    }

private:
    QSaveFile m_file;
};

// Writes a CSV file: the header, then the rows `fill` adds; whole or not at
// all.
bool writeCsv(const QString& path, const QStringList& header,
              const std::function<bool(CsvFile&, QString*)>& fill, QString* error) {
    CsvFile csv(path);
    if (!csv.open()) {
        if (error)
            *error = csv.errorText();
        return false;
    }
    csv.line(header);
    if (!fill(csv, error))
        return false;
    if (!csv.commit()) {
        if (error)
            *error = csv.errorText();
        return false;
    }
    return true;
}

bool writeResults(const QString& appFolder, const QString& path, QString* error) {
    const QStringList header{QStringLiteral("编号"),           QStringLiteral("练习"),
                             QStringLiteral("开始时间"),       QStringLiteral("用时(分)"),
                             QStringLiteral("正确率"),         QStringLiteral("打字速度(字/分)"),
                             QStringLiteral("有效速度(字/分)")};
    return writeCsv(
        path, header,
        [&appFolder](CsvFile& csv, QString* error) {
            const QString resultsFile = ResultStore::fileName(appFolder);
            if (!QFile::exists(resultsFile))
                return true;
            Database::OpenOptions options;
            options.readOnly = true;
            Database::Failure failure = Database::Failure::None;
            auto db = Database::open(resultsFile, options, &failure);
            if (!db) {
                if (error)
                    *error = Database::failureText(failure, resultsFile);
                return false;
            }
            auto rows = db->query(QStringLiteral("SELECT id, frmName, startTime, userTime, "
                                                 "correctness, typeSpeed, validity FROM "
                                                 "resultTable ORDER BY id"),
                                  {}, error);
            if (!rows)
                return false;
            for (rows->moveFirst(); !rows->isEof(); rows->moveNext()) {
                QStringList fields;
                for (int c = 0; c < 7; ++c)
                    fields << rows->value(c).toString();
                csv.line(fields);
            }
            return true;
        },
        error);
}

bool writeItems(const QString& appFolder, const QString& path, QString* error) {
    const QStringList header{QStringLiteral("练习"),       QStringLiteral("字词"),
                             QStringLiteral("编码"),       QStringLiteral("对错"),
                             QStringLiteral("用时(毫秒)"), QStringLiteral("时间")};
    return writeCsv(
        path, header,
        [&appFolder](CsvFile& csv, QString* error) {
            if (!QFile::exists(ProgressStore::fileName(appFolder)))
                return true;
            auto db = ProgressStore::open(appFolder, error);
            if (!db)
                return false;
            return ProgressStore::forEach(
                *db,
                [&csv](const ItemRecord& row) {
                    csv.line({row.exercise, row.target, row.code,
                              row.right ? QStringLiteral("对") : QStringLiteral("错"),
                              QString::number(row.gapMs),
                              row.judgedAt.toString(ProgressStore::timeFormat())});
                },
                error);
        },
        error);
}

} // namespace

QString itemFileName(const QString& resultsPath) {
    const QFileInfo info(resultsPath);
    const QString base = info.suffix().compare(u"csv", Qt::CaseInsensitive) == 0
                             ? info.completeBaseName()
                             : info.fileName();
    return info.dir().filePath(base + QStringLiteral("-字词记录.csv"));
}

QString csvLine(const QStringList& fields) {
    QStringList quoted;
    for (const QString& field : fields)
        quoted << csvField(field);
    return quoted.join(QLatin1Char(','));
}

bool write(const QString& appFolder, const QString& resultsPath, QString* error) {
    return writeResults(appFolder, resultsPath, error) &&
           writeItems(appFolder, itemFileName(resultsPath), error);
}

} // namespace ProgressExport
