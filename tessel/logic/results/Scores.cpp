/*
 * Computes the scores of a finished run into the state and formats the texts they are shown and
 * stored as.
 */
#include "logic/results/Scores.h"

#include "logic/app/TesselState.h"

#include <cmath>

namespace Scores {

void ComputeScores(TesselState& state, int correct, int total, int seconds) {
    // Integer division floors before the conversion to float. For example, 18 correct of 20 gives
    // 1800 / 20 = 90, so correctness is 0.90.
    state.correctness = float(qint64(correct) * 100 / total) / 100.0f;
    // For example, 60 characters in 72 seconds gives 3600 / 72 = 50.
    state.typingSpeed = float(qint64(total) * 60 / seconds);
    state.effectiveSpeed = float(qint64(correct) * 60 / seconds);
}

QString formatMinutes(double minutes) {
    return QString::number(minutes, 'f', 1);
}

QString formatPercent(double fraction) {
    // llround rounds halves away from zero, so 0.905 becomes 91%.
    return QString::number(std::llround(fraction * 100.0)) + QLatin1Char('%');
}

QString formatWhole(double value) {
    return QString::number(std::llround(value));
}

QString startTimeText(const QDateTime& when) {
    // The date and the time are joined by two blanks, and historyLine splits the start time at the
    // first of them.
    return when.toString(QStringLiteral("yyyy/MM/dd")) + QStringLiteral("  ") +
           when.toString(QStringLiteral("HH:mm:ss"));
}

QString summaryLine(double minutes, int typed, int correct, bool leadingBlank) {
    const QString blank = leadingBlank ? QStringLiteral(" ") : QString();
    return QStringLiteral("用时") + formatMinutes(minutes) + QStringLiteral("分 打字") + blank +
           QString::number(typed) + QStringLiteral("个 其中正确") + blank +
           QString::number(correct) + QStringLiteral("个");
}

} // namespace Scores
