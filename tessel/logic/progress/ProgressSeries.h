#pragma once

#include "logic/results/ResultStore.h"

#include <QDateTime>

#include <vector>

// The points of the history's progress chart: one per stored run of the
// exercise, oldest first, with the best run (the highest effective speed; the
// later of equal ones) marked. Rows whose figures cannot be read are left
// out.
struct ProgressPoint {
    int run = 0; // 1, 2, ... in the order the runs were stored
    QDate day;   // the start's date; invalid when it cannot be read
    QTime time;  // the start's time of day; invalid when it cannot be read
    double typingSpeed = 0;
    double effectiveSpeed = 0;
    double correctness = 0; // percent
};

struct ProgressSeries {
    std::vector<ProgressPoint> points;
    int best = -1; // index into points, -1 when there are none

    static ProgressSeries fromRows(const std::vector<ResultRow>& rows);
};
