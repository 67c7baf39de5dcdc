#pragma once

#include <QString>
#include <QtGlobal>

struct TestRecord;

// What the result dialog shows of a test record: the text's counts, the time
// and the learner's correctness and speeds.
struct TestResult {
    QString total;         // characters of the text
    QString hanzi;         // Chinese characters
    QString symbols;       // symbols
    QString alnum;         // letters and digits
    QString time;          // "h:mm:ss"
    QString rightRateText; // "95.50%"
    QString speedText;     // "40字/分"
    QString effSpeedText;  // "36字/分"

    // The time counts in whole seconds; without time or without typed
    // characters the rates are "0.00%" and "0字/分". Speeds are characters a
    // minute rounded to the nearest integer, halves to the even neighbour.
    static TestResult of(const TestRecord& record);

    // "h:mm:ss": hours without a leading zero, minutes and seconds with two
    // digits.
    static QString formatTime(qint64 seconds);
};
