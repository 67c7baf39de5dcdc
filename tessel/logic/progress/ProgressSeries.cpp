#include "logic/progress/ProgressSeries.h"

#include <array>
#include <optional>

namespace {

std::optional<double> number(QString text) {
    text = text.trimmed();
    if (text.endsWith(QLatin1Char('%')))
        text.chop(1);
    bool ok = false;
    const double value = text.toDouble(&ok);
    return ok ? std::optional<double>(value) : std::nullopt;
}

// The numbers of "a<sep>b<sep>c", each of at least one digit; none when the
// text has another shape.
std::optional<std::array<int, 3>> threeNumbers(QStringView text, QChar separator) {
    std::array<int, 3> numbers{};
    int count = 0;
    for (QStringView part : text.split(separator)) {
        bool ok = false;
        const int value = part.toInt(&ok);
        if (!ok || count == 3 || part.isEmpty() || !part.front().isDigit())
            return std::nullopt;
        numbers[size_t(count++)] = value;
    }
    return count == 3 ? std::optional(numbers) : std::nullopt;
}

} // namespace

ProgressSeries ProgressSeries::fromRows(const std::vector<ResultRow>& rows) {
    ProgressSeries series;
    int run = 0;
    for (const ResultRow& row : rows) {
        ++run;
        const auto speed = number(row.typeSpeed);
        const auto effective = number(row.validity);
        const auto correctness = number(row.correctness);
        if (!speed || !effective || !correctness)
            continue;
        ProgressPoint point;
        point.run = run;
        // "yyyy/mm/dd  time": the time of day follows the system's format,
        // so only the usual "hh:mm:ss" is read; the date alone is better than
        // none. Read by hand: a thousand runs through the date-time parser
        // and the time-zone lookup took most of the history's opening time.
        const QString start = row.startTime.simplified();
        const qsizetype blank = start.indexOf(QLatin1Char(' '));
        const QStringView text(start);
        if (const auto d = threeNumbers(text.left(blank), QLatin1Char('/')))
            point.day = QDate((*d)[0], (*d)[1], (*d)[2]);
        if (const auto t =
                blank < 0 ? std::nullopt : threeNumbers(text.mid(blank + 1), QLatin1Char(':')))
            point.time = QTime((*t)[0], (*t)[1], (*t)[2]);
        point.typingSpeed = *speed;
        point.effectiveSpeed = *effective;
        point.correctness = *correctness;
        if (series.best < 0 ||
            point.effectiveSpeed >= series.points[size_t(series.best)].effectiveSpeed)
            series.best = int(series.points.size());
        series.points.push_back(point);
    }
    return series;
}
