#pragma once

#include "logic/progress/ProgressSeries.h"

#include <QChartView>

#include <optional>

class QScatterSeries;
class QValueAxis;

// The history window's progress chart: typing speed (left axis, characters a
// minute) and correctness (right axis, percent) of every run of the exercise,
// run by run, with the best run marked and labelled with its speed. The axes
// leave room around the runs, so that the first and last points and the
// best run's label stand inside the plot however few or many runs there are.
class ProgressChart final : public QChartView {
    Q_OBJECT
public:
    explicit ProgressChart(QWidget* parent = nullptr);
    ~ProgressChart() override;

    void showSeries(const ProgressSeries& series);

private:
    // Sets the ranges of the run and speed axes for the plot's present size.
    void fitAxes();

    QValueAxis* m_runs = nullptr;
    QValueAxis* m_perMinute = nullptr;
    QScatterSeries* m_best = nullptr;
    int m_first = 1;
    int m_last = 1;
    double m_topSpeed = 0;
    std::optional<QPointF> m_bestPoint;
};
