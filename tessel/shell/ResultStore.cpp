#include "ResultStore.h"

#include "platform/Database.h"
#include "platform/Recordset.h"

#include <QFileInfo>
#include <QStorageInfo>

namespace ResultStore {

QString fileName(const QString& appFolder) {
    return appFolder + QStringLiteral("resultDB.dat");
}

bool append(const QString& appFolder, const ResultRow& row, QString* error) {
    auto db = Database::open(fileName(appFolder), error);
    if (!db)
        return false;
    // Outside a transaction SQLite commits (and syncs) before exec returns.
    return db->execute(
        QStringLiteral("INSERT INTO resultTable"
                       "(frmName,startTime,userTime,correctness,typeSpeed,validity) "
                       "VALUES (?, ?, ?, ?, ?, ?)"),
        {row.frmName, row.startTime, row.userTime, row.correctness, row.typeSpeed, row.validity},
        error);
}

std::optional<std::vector<ResultRow>> history(const QString& appFolder, const QString& frmName,
                                              QString* error) {
    auto db = Database::open(fileName(appFolder), error);
    if (!db)
        return std::nullopt;
    auto rs = db->query(QStringLiteral("SELECT id, startTime, userTime, typeSpeed, correctness, "
                                       "validity FROM resultTable WHERE frmName = ? ORDER BY id"),
                        {frmName}, error);
    if (!rs)
        return std::nullopt;
    std::vector<ResultRow> rows;
    for (rs->moveFirst(); !rs->isEof(); rs->moveNext()) {
        rows.push_back({frmName, rs->value(QStringLiteral("startTime")).toString(),
                        rs->value(QStringLiteral("userTime")).toString(),
                        rs->value(QStringLiteral("correctness")).toString(),
                        rs->value(QStringLiteral("typeSpeed")).toString(),
                        rs->value(QStringLiteral("validity")).toString()});
    }
    return rows;
}

QString failureReason(const QString& appFolder, const QString& technical, bool writing) {
    const QFileInfo file(fileName(appFolder));
    if (!file.exists())
        return QStringLiteral("找不到成绩数据库文件resultDB.dat");
    if (writing) {
        // SQLite's own words for SQLITE_READONLY; the file's permissions say
        // the same for a user who is not allowed to write it.
        if (!file.isWritable() || technical.contains(QStringLiteral("readonly")))
            return QStringLiteral("成绩数据库是只读的");
        // Writing needs a journal file beside the database.
        if (!QFileInfo(file.absolutePath()).isWritable())
            return QStringLiteral("成绩数据库所在的文件夹不能写入");
        const QStorageInfo disk(file.absolutePath());
        if (disk.isValid() && disk.bytesAvailable() < 1024 * 1024)
            return QStringLiteral("磁盘空间已满");
    } else if (!file.isReadable()) {
        return QStringLiteral("成绩数据库不能读取");
    }
    return QStringLiteral("成绩数据库已损坏，或正被其他程序使用");
}

namespace {
// Blanks that bring a text of `length` characters up to `width`; none when
// it is already as wide or wider.
QString padding(qsizetype width, qsizetype length) {
    return QString(std::max<qsizetype>(0, width - length), QLatin1Char(' '));
}
} // namespace

std::vector<int> historyColumns() {
    // date and blanks: 11, time and blanks: 16; used time, "分" and blanks:
    // 11; correctness and blanks: 10; typing speed, "个/分 " and blanks: 14.
    return {0, 27, 38, 48, 62};
}

QString historyLine(const ResultRow& row) {
    // The date part ends with the first blank; the time part keeps the second.
    const qsizetype blank = row.startTime.indexOf(QLatin1Char(' '));
    const QString date = blank < 0 ? row.startTime : row.startTime.left(blank + 1);
    const QString time = blank < 0 ? QString() : row.startTime.mid(blank + 1);
    return date + padding(11, date.size()) + time + padding(16, time.size()) + row.userTime +
           QStringLiteral("分") + padding(10, row.userTime.size()) + row.correctness +
           padding(10, row.correctness.size()) + row.typeSpeed + QStringLiteral("个/分 ") +
           padding(10, row.typeSpeed.size()) + row.validity + QStringLiteral("个/分  ");
}

} // namespace ResultStore
