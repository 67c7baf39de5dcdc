/*
 * Builds a new chart from a ProgressSeries on each showSeries call and swaps it into the view.
 * Typing speed and the best-run marker share the run axis and a per-minute axis on the left.
 * Correctness shares the run axis but uses a fixed 0 to 100 percent axis on the right. The marker
 * is taken from the point whose index the series holds in best.
 */
#include "ProgressChart.h"

#include <QChart>
#include <QLineSeries>
#include <QScatterSeries>
#include <QValueAxis>

#include <algorithm>

ProgressChart::ProgressChart(QWidget* parent)
    : QChartView(parent) {
    setObjectName(QStringLiteral("chtProgress"));
    setRenderHint(QPainter::Antialiasing);
    setMinimumSize(360, 240);
}

ProgressChart::~ProgressChart() = default;

void ProgressChart::showSeries(const ProgressSeries& series) {
    auto* chart = new QChart;
    chart->setTitle(series.points.empty() ? QStringLiteral("还没有成绩")
                                          : QStringLiteral("进步曲线"));
    chart->legend()->setAlignment(Qt::AlignBottom);
    chart->setMargins(QMargins(4, 4, 4, 4));

    auto* speed = new QLineSeries;
    speed->setObjectName(QStringLiteral("speedSeries"));
    speed->setName(QStringLiteral("打字速度"));
    auto* correctness = new QLineSeries;
    correctness->setObjectName(QStringLiteral("correctnessSeries"));
    correctness->setName(QStringLiteral("正确率"));
    auto* best = new QScatterSeries;
    best->setObjectName(QStringLiteral("bestSeries"));
    best->setName(QStringLiteral("最佳一次"));
    best->setMarkerSize(12);
    best->setColor(QColor(0xe6, 0x39, 0x46));

    // Starts at 10 so that an empty or very slow series still gets a speed axis of some height;
    // the loop raises it to the fastest typing speed.
    double top = 10;
    for (const ProgressPoint& p : series.points) {
        speed->append(p.run, p.typingSpeed);
        correctness->append(p.run, p.correctness);
        top = std::max(top, p.typingSpeed);
    }
    // best is an index into points, and a negative value means there is nothing to mark.
    if (series.best >= 0) {
        const ProgressPoint& p = series.points[size_t(series.best)];
        best->append(p.run, p.typingSpeed);
        best->setPointLabelsVisible(true);
        best->setPointLabelsFormat(QStringLiteral("%1字/分").arg(p.typingSpeed));
    }
    chart->addSeries(speed);
    chart->addSeries(correctness);
    chart->addSeries(best);

    auto* runs = new QValueAxis;
    runs->setTitleText(QStringLiteral("第几次练习"));
    runs->setLabelFormat(QStringLiteral("%d"));
    const int last = series.points.empty() ? 1 : series.points.back().run;
    const int first = series.points.empty() ? 1 : series.points.front().run;
    // This keeps the axis range from being empty. With no points it runs from 1 to 2. With a
    // single run 5 it runs from 5 to 6. With runs 3 to 7, high is 7 and there are 5 ticks.
    const int high = std::max(last, first + 1);
    runs->setRange(first, high);
    // A tick for each run while there are few: nice numbers would put
    // several ticks between two runs, all labelled with the same number.
    if (high - first <= 10)
        runs->setTickCount(high - first + 1);
    else
        runs->applyNiceNumbers();
    auto* perMinute = new QValueAxis;
    perMinute->setTitleText(QStringLiteral("字/分"));
    perMinute->setLabelFormat(QStringLiteral("%d"));
    // Adds 15% headroom above the fastest run so that its point and label stay inside the plot; a
    // top of 80 gives 92 before nice numbers round it.
    perMinute->setRange(0, top * 1.15);
    perMinute->applyNiceNumbers();
    auto* percent = new QValueAxis;
    percent->setTitleText(QStringLiteral("正确率 %"));
    percent->setLabelFormat(QStringLiteral("%d"));
    percent->setRange(0, 100);

    chart->addAxis(runs, Qt::AlignBottom);
    chart->addAxis(perMinute, Qt::AlignLeft);
    chart->addAxis(percent, Qt::AlignRight);
    // The marker uses the same axes as the speed line, so it sits exactly on the best run's speed
    // point.
    for (QAbstractSeries* s :
         {static_cast<QAbstractSeries*>(speed), static_cast<QAbstractSeries*>(best)}) {
        s->attachAxis(runs);
        s->attachAxis(perMinute);
    }
    correctness->attachAxis(runs);
    correctness->attachAxis(percent);

    // The view releases the previous chart but does not delete it, so it is deleted here once the
    // new one is installed.
    QChart* old = this->chart();
    setChart(chart);
    delete old;
}
