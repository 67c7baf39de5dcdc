/*
 * Turns stored result rows, whose scores are text, into numeric progress points. Every row counts
 * as a run, including rows that are skipped because their typing speed, effective speed or
 * correctness does not parse. best tracks the index of the point with the highest effective speed.
 */
#include "ProgressSeries.h"

#include <optional>

namespace {

// Trims the text and drops one trailing percent sign before parsing, so " 95% " gives 95; text
// that does not parse gives nullopt.
std::optional<double> number(QString text) {
    text = text.trimmed();
    if (text.endsWith(QLatin1Char('%')))
        text.chop(1);
    bool ok = false;
    const double value = text.toDouble(&ok);
    return ok ? std::optional<double>(value) : std::nullopt;
}

} // namespace

ProgressSeries ProgressSeries::fromRows(const std::vector<ResultRow>& rows) {
    ProgressSeries series;
    int run = 0;
    for (const ResultRow& row : rows) {
        // The counter is bumped before the skip, so a skipped row still uses up a run number; if
        // rows 1 and 3 are valid, the points are runs 1 and 3.
        ++run;
        const auto speed = number(row.typeSpeed);
        const auto effective = number(row.validity);
        const auto correctness = number(row.correctness);
        if (!speed || !effective || !correctness)
            continue;
        ProgressPoint point;
        point.run = run;
        // "yyyy/mm/dd  time": the time of day follows the system's format,
        // so only the usual one is read; the date alone is better than none.
        const QString start = row.startTime.simplified();
        point.start = QDateTime::fromString(start, QStringLiteral("yyyy/MM/dd HH:mm:ss"));
        if (!point.start.isValid())
            point.start = QDateTime(QDate::fromString(start.section(QLatin1Char(' '), 0, 0),
                                                      QStringLiteral("yyyy/MM/dd")),
                                    QTime(0, 0));
        point.typingSpeed = *speed;
        point.effectiveSpeed = *effective;
        point.correctness = *correctness;
        // Uses >= so that a tie moves best to the later run.
        if (series.best < 0 ||
            point.effectiveSpeed >= series.points[size_t(series.best)].effectiveSpeed)
            series.best = int(series.points.size());
        series.points.push_back(point);
    }
    return series;
}
