/*
 * Exports two CSV files: the stored result history and the per-item record. writeCsv writes the
 * byte-order mark and header through a QSaveFile, lets a fill callback add the rows, and commits
 * only at the end, so a failed export leaves any existing target untouched. Result rows are read
 * from ResultStore's file, opened read-only; item rows come through ProgressStore::forEach. A
 * source file that does not exist gives a file with its header only.
 */
#include "logic/progress/ProgressExport.h"

#include "logic/progress/ProgressStore.h"
#include "logic/results/ResultStore.h"

#include "platform/Database.h"
#include "platform/SpreadsheetCsv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

#include <functional>

namespace ProgressExport {

namespace {

// The Chinese reason when the results file could not be read.
bool readFailed(const QSqlQuery& query, const QString& path, QString* error) {
    // SQLite's own text goes to the log, while the caller gets the reason from
    // Database::failureText; it returns false so a fill lambda can return it directly.
    qWarning("%s: %s", qPrintable(path), qPrintable(query.lastError().text()));
    if (error)
        *error = Database::failureText(Database::failureOf(query.lastError()), path);
    return false;
}

// A CSV file written whole or not at all.
class CsvFile {
public:
    explicit CsvFile(const QString& path)
        : m_file(path) {}
    bool open() {
        if (!m_file.open(QIODevice::WriteOnly))
            return false;
        // The mark is written before any line, so it is the first three bytes of the file.
        m_file.write("\xEF\xBB\xBF");
        return true;
    }
    // Fields made by SpreadsheetCsv.
    void line(const QStringList& fields) {
        // Every line, the header included, ends in CR LF.
        m_file.write(SpreadsheetCsv::line(fields).toUtf8() + "\r\n");
    }
    // Until this call only the temporary file exists; a CsvFile destroyed without a commit is
    // discarded by QSaveFile.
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
    QStringList titles;
    for (const QString& title : header)
        titles << SpreadsheetCsv::text(title);
    csv.line(titles);
    // fill has already set *error; returning here skips the commit, so nothing reaches the target
    // path.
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
            // A program with no stored results yet still exports successfully, with the header
            // alone.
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
            // The texts of a row came from the program that stored it (or
            // from a hand-edited file): text fields, guarded.
            QSqlQuery rows(db->connection());
            rows.setForwardOnly(true);
            if (!rows.prepare(QStringLiteral("SELECT id, frmName, startTime, userTime, "
                                             "correctness, typeSpeed, validity FROM resultTable "
                                             "ORDER BY id")) ||
                !rows.exec())
                return readFailed(rows, resultsFile, error);
            while (rows.next()) {
                // The id goes through SpreadsheetCsv::number and the six other columns through
                // text, matching the seven header titles in order.
                QStringList fields{SpreadsheetCsv::number(rows.value(0).toString())};
                for (int c = 1; c < 7; ++c)
                    fields << SpreadsheetCsv::text(rows.value(c).toString());
                csv.line(fields);
            }
            // next() also returns false when reading fails, so only lastError tells a broken read
            // apart from the end of the rows.
            if (rows.lastError().isValid())
                return readFailed(rows, resultsFile, error);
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
            // This check comes before ProgressStore::open, because open would create an empty
            // progress.db just to export it.
            if (!QFile::exists(ProgressStore::fileName(appFolder)))
                return true;
            auto db = ProgressStore::open(appFolder, error);
            if (!db)
                return false;
            return ProgressStore::forEach(
                *db,
                [&csv](const ItemRecord& row) {
                    // The answer is written as 对 or 错, the gap as a number and the judgement time
                    // in the store's own time format.
                    csv.line(
                        {SpreadsheetCsv::text(row.exercise), SpreadsheetCsv::text(row.target),
                         SpreadsheetCsv::code(row.code),
                         SpreadsheetCsv::text(row.right ? QStringLiteral("对")
                                                        : QStringLiteral("错")),
                         SpreadsheetCsv::number(QString::number(row.gapMs)),
                         SpreadsheetCsv::text(row.judgedAt.toString(ProgressStore::timeFormat()))});
                },
                error);
        },
        error);
}

} // namespace

QString itemFileName(const QString& resultsPath) {
    const QFileInfo info(resultsPath);
    // Only a .csv suffix, in any letter case, is cut: "成绩.CSV" gives "成绩-字词记录.csv", and "成绩.txt"
    // gives "成绩.txt-字词记录.csv".
    const QString base = info.suffix().compare(u"csv", Qt::CaseInsensitive) == 0
                             ? info.completeBaseName()
                             : info.fileName();
    return info.dir().filePath(base + QStringLiteral("-字词记录.csv"));
}

bool write(const QString& appFolder, const QString& resultsPath, QString* error) {
    // The && stops after a failed results file, so *error holds the first failure; if the item
    // file fails, the results file has already been committed.
    return writeResults(appFolder, resultsPath, error) &&
           writeItems(appFolder, itemFileName(resultsPath), error);
}

} // namespace ProgressExport
