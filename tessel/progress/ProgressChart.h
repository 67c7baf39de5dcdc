#pragma once

#include "ProgressSeries.h"

#include <QChartView>

// The history window's progress chart: typing speed (left axis, characters a
// minute) and correctness (right axis, percent) of every run of the exercise,
// run by run, with the best run marked.
class ProgressChart final : public QChartView {
    Q_OBJECT
public:
    explicit ProgressChart(QWidget* parent = nullptr);
    ~ProgressChart() override;

    void showSeries(const ProgressSeries& series);
};
