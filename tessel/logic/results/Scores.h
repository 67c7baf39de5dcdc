#pragma once

#include <QDateTime>
#include <QString>

class TesselState;

// Scores of a finished exercise, and the texts they are shown and stored as.
namespace Scores {

// Sets the state's Correctness = ⌊100 × correct / total⌋ / 100,
// TypingSpeed = ⌊total / minutes⌋, EffectiveSpeed = ⌊correct / minutes⌋,
// where minutes = seconds / 60. The time comes in whole countdown ticks
// (seconds) and the speeds are computed in whole numbers, so that a whole
// quotient stays whole (60 characters in 72 ticks: 50, not 49). Callers pass
// total > 0 and seconds > 0.
void ComputeScores(TesselState& state, int correct, int total, int seconds);
// Minutes are not accepted: 2.0 would silently become two seconds.
void ComputeScores(TesselState& state, int correct, int total, double minutes) = delete;

// "#0.0": minutes with one decimal (3.5, 0.5, 12.0).
QString formatMinutes(double minutes);
// "##0%": a fraction as a whole percentage (0.9 → "90%").
QString formatPercent(double fraction);
// "##0": the nearest whole number.
QString formatWhole(double value);

// The start-time text: "yyyy/mm/dd", two blanks, the time of day hh:mm:ss.
QString startTimeText(const QDateTime& when);

// "用时3.5分 打字 20个 其中正确 18个"; the drills put a blank before each
// count (leadingBlank), the article test does not.
QString summaryLine(double minutes, int typed, int correct, bool leadingBlank);

} // namespace Scores
