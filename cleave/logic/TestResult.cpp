/*
 * Turns a TestRecord into the strings the result dialog shows: the text's counts, the time as
 * h:mm:ss, the percentage of right judgements, and two speeds in characters per minute. One speed
 * is based on all typed characters and the other on the right ones.
 */
#include "logic/TestResult.h"

#include "logic/CleaveState.h"

#include <cmath>

namespace {

QString perMinute(double value) {
    // nearbyint rounds in the default mode: to nearest, halves to even.
    return QStringLiteral("%1字/分").arg(qint64(std::nearbyint(value)));
}

} // namespace

QString TestResult::formatTime(qint64 seconds) {
    // For example, 3725 seconds give "1:02:05".
    return QStringLiteral("%1:%2:%3")
        .arg(seconds / 3600)
        .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

TestResult TestResult::of(const TestRecord& r) {
    TestResult result;
    result.total = QString::number(r.symbolCount + r.hanziCount + r.alnumCount);
    result.hanzi = QString::number(r.hanziCount);
    result.symbols = QString::number(r.symbolCount);
    result.alnum = QString::number(r.alnumCount);
    const qint64 seconds = r.timeUsedSeconds();
    result.time = formatTime(seconds);
    const qint64 typed = qint64(r.rightCount) + r.wrongCount;
    // This guard keeps both divisions below away from zero.
    if (seconds == 0 || typed == 0) {
        result.rightRateText = QStringLiteral("0.00%");
        result.speedText = perMinute(0);
        result.effSpeedText = perMinute(0);
        return result;
    }
    // Whole minutes plus the seconds as a fraction, as the time reads.
    const double minutes = double(seconds / 60) + double(seconds % 60) / 60.0;
    result.rightRateText =
        QString::number(100.0 * double(r.rightCount) / double(typed), 'f', 2) + QLatin1Char('%');
    // For example, 95 typed over 2.5 minutes give 38 and 90 right give 36, and the rate is 90/95,
    // shown as "94.74%".
    result.speedText = perMinute(double(typed) / minutes);
    result.effSpeedText = perMinute(double(r.rightCount) / minutes);
    return result;
}
