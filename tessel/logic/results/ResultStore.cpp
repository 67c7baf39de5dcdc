#include "logic/results/ResultStore.h"

#include "platform/Database.h"
#include "platform/Recordset.h"

#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>

namespace ResultStore {

QString fileName(const QString& appFolder) {
    return appFolder + QStringLiteral("resultDB.dat");
}

namespace {

Database::OpenOptions interactive() {
    Database::OpenOptions options;
    options.busyTimeoutMs = Database::kInteractiveBusyTimeoutMs;
    return options;
}

const QString kColumns =
    QStringLiteral("frmName, startTime, userTime, correctness, typeSpeed, validity");

// The learner reads what went wrong in words; the database's own text
// (SQLite's, in English) goes to the log.
void reportFailure(const char* what, const QString& path, Database::Failure failure,
                   const QString& technical, QString* error) {
    qWarning("%s: %s: %s", qPrintable(path), what, qPrintable(technical));
    if (error)
        *error = Database::failureText(failure, path);
}

} // namespace

bool append(const QString& appFolder, const ResultRow& row, QString* error) {
    const QString path = fileName(appFolder);
    Database::Failure failure = Database::Failure::None;
    QString technical;
    auto db = Database::open(path, interactive(), &failure, &technical);
    // Outside a transaction SQLite commits (and syncs) before exec returns.
    if (db &&
        db->execute(
            QStringLiteral("INSERT INTO resultTable(%1) VALUES (?, ?, ?, ?, ?, ?)").arg(kColumns),
            {row.frmName, row.startTime, row.userTime, row.correctness, row.typeSpeed,
             row.validity},
            &technical, &failure)) {
        return true;
    }
    reportFailure("the result was not stored", path, failure, technical, error);
    return false;
}

std::optional<std::vector<ResultRow>> history(const QString& appFolder, const QString& frmName,
                                              QString* error) {
    const QString path = fileName(appFolder);
    Database::Failure failure = Database::Failure::None;
    QString technical;
    auto db = Database::open(path, interactive(), &failure, &technical);
    if (!db) {
        reportFailure("the history was not read", path, failure, technical, error);
        return std::nullopt;
    }
    auto rs = db->query(QStringLiteral("SELECT id, startTime, userTime, typeSpeed, correctness, "
                                       "validity FROM resultTable WHERE frmName = ? ORDER BY id"),
                        {frmName}, &technical);
    if (!rs) {
        reportFailure("the history was not read", path, Database::Failure::Other, technical, error);
        return std::nullopt;
    }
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

std::optional<int> copyReadableRows(const QString& damagedPath, const QString& freshPath,
                                    QString* error) {
    auto fresh = Database::open(freshPath, error);
    if (!fresh)
        return std::nullopt;
    // A file whose first page is gone cannot be opened at all: nothing to copy.
    auto damaged = Database::open(damagedPath);
    if (!damaged)
        return 0;

    std::vector<QVariantList> rows;
    qint64 lastId = 0;
    auto take = [&](QSqlQuery& query) {
        QVariantList row;
        for (int i = 0; i < 7; ++i)
            row << query.value(i);
        lastId = query.value(0).toLongLong();
        rows.push_back(std::move(row));
    };
    const QString select = QStringLiteral("SELECT id, %1 FROM resultTable").arg(kColumns);
    QSqlQuery scan(damaged->connection());
    scan.setForwardOnly(true);
    if (scan.exec(select + QStringLiteral(" ORDER BY id"))) {
        while (scan.next())
            take(scan);
    }
    if (scan.lastError().type() != QSqlError::NoError) {
        // The scan stopped at an unreadable page. The ids after it can still
        // be reached one by one through the pages above the broken one; the
        // highest id ever given is in sqlite_sequence, else max(id).
        scan.finish();
        qint64 highest = 0;
        for (const QString& sql :
             {QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name = 'resultTable'"),
              QStringLiteral("SELECT max(id) FROM resultTable")}) {
            QSqlQuery bound(damaged->connection());
            if (bound.exec(sql) && bound.next())
                highest = std::max(highest, bound.value(0).toLongLong());
        }
        // A bound read from damaged pages may be nonsense: look up no more
        // ids than a results file can plausibly hold.
        highest = std::min(highest, lastId + 1'000'000);
        QSqlQuery one(damaged->connection());
        one.setForwardOnly(true);
        one.prepare(select + QStringLiteral(" WHERE id = ?"));
        for (qint64 id = lastId + 1; id <= highest; ++id) {
            one.bindValue(0, id);
            if (one.exec() && one.next())
                take(one);
            one.finish();
        }
    }

    QString writeError;
    if (!fresh->transaction())
        return std::nullopt;
    for (const QVariantList& row : rows) {
        if (!fresh->execute(
                QStringLiteral("INSERT INTO resultTable(id, %1) VALUES (?, ?, ?, ?, ?, ?, ?)")
                    .arg(kColumns),
                row, &writeError)) {
            fresh->rollback();
            if (error)
                *error = writeError;
            return std::nullopt;
        }
    }
    if (!fresh->commit(error))
        return std::nullopt;
    return static_cast<int>(rows.size());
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
