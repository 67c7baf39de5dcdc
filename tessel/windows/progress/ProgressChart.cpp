#include "windows/progress/ProgressChart.h"

#include <QChart>
#include <QFontMetricsF>
#include <QLineSeries>
#include <QScatterSeries>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace {

// A step of 1, 2 or 5 times a power of ten that divides `span` into at most
// `parts` parts (1 at least).
double niceStep(double span, int parts) {
    if (span <= parts)
        return 1;
    const double raw = span / parts;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (const double factor : {1.0, 2.0, 5.0, 10.0}) {
        if (factor * power >= raw)
            return factor * power;
    }
    return 10 * power;
}

} // namespace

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

    m_bestPoint.reset();
    m_topSpeed = 0;
    for (const ProgressPoint& p : series.points) {
        speed->append(p.run, p.typingSpeed);
        correctness->append(p.run, p.correctness);
        m_topSpeed = std::max(m_topSpeed, p.typingSpeed);
    }
    if (series.best >= 0) {
        const ProgressPoint& p = series.points[size_t(series.best)];
        best->append(p.run, p.typingSpeed);
        best->setPointLabelsVisible(true);
        best->setPointLabelsFormat(QStringLiteral("%1字/分").arg(p.typingSpeed));
        m_bestPoint = QPointF(p.run, p.typingSpeed);
    }
    // A line through one point draws nothing: while the runs are few, each
    // is a dot as well.
    const bool dots = series.points.size() <= 30;
    speed->setPointsVisible(dots);
    correctness->setPointsVisible(dots);
    m_first = series.points.empty() ? 1 : series.points.front().run;
    m_last = series.points.empty() ? 1 : series.points.back().run;
    m_best = best;
    chart->addSeries(speed);
    chart->addSeries(correctness);
    chart->addSeries(best);

    auto* runs = new QValueAxis;
    runs->setTitleText(QStringLiteral("第几次练习"));
    runs->setLabelFormat(QStringLiteral("%d"));
    // Ticks on whole runs only: every run while they are few, else every
    // 2, 5, 10, 20... runs.
    runs->setTickType(QValueAxis::TicksDynamic);
    runs->setTickAnchor(0);
    runs->setTickInterval(niceStep(m_last - m_first, 8));
    auto* perMinute = new QValueAxis;
    perMinute->setTitleText(QStringLiteral("字/分"));
    perMinute->setLabelFormat(QStringLiteral("%d"));
    perMinute->setTickType(QValueAxis::TicksDynamic);
    perMinute->setTickAnchor(0);
    auto* percent = new QValueAxis;
    percent->setTitleText(QStringLiteral("正确率 %"));
    percent->setLabelFormat(QStringLiteral("%d"));
    // A little room above 100 %, so a run without mistakes is not drawn on
    // the plot's edge; the labels stay 0 to 100.
    percent->setRange(0, 105);
    percent->setTickType(QValueAxis::TicksDynamic);
    percent->setTickAnchor(0);
    percent->setTickInterval(20);
    // One grid is enough: the speed axis draws it.
    percent->setGridLineVisible(false);
    m_runs = runs;
    m_perMinute = perMinute;

    chart->addAxis(runs, Qt::AlignBottom);
    chart->addAxis(perMinute, Qt::AlignLeft);
    chart->addAxis(percent, Qt::AlignRight);
    for (QAbstractSeries* s :
         {static_cast<QAbstractSeries*>(speed), static_cast<QAbstractSeries*>(best)}) {
        s->attachAxis(runs);
        s->attachAxis(perMinute);
    }
    correctness->attachAxis(runs);
    correctness->attachAxis(percent);

    QChart* old = this->chart();
    setChart(chart);
    delete old;
    fitAxes();
    // The plot's size is known once the chart is laid out, and changes with
    // the window; the room the label needs in axis units changes with it.
    connect(chart, &QChart::plotAreaChanged, this, &ProgressChart::fitAxes);
}

void ProgressChart::fitAxes() {
    if (!m_runs || !m_perMinute || !m_best)
        return;
    const QRectF plot = chart()->plotArea();
    // Before the first layout: about what the window's chart gets.
    const double width = plot.width() >= 50 ? plot.width() : 300;
    const double height = plot.height() >= 50 ? plot.height() : 160;
    const QFontMetricsF metrics(m_best->pointLabelsFont());
    const double marker = m_best->markerSize();

    // Runs: half a run beyond the first and the last at least; more where
    // the best run's label, centred over its point, needs the room. With p
    // run units added on each side of a span s, a point d runs from an end
    // stands (d + p) / (s + 2p) of the width from that end; it must be at
    // least k = the label's half width over the plot's width.
    const double span = m_last - m_first;
    double pad = 0.5;
    if (m_bestPoint) {
        const QString label = m_best->pointLabelsFormat();
        const double k =
            std::min(0.45, (metrics.horizontalAdvance(label) / 2 + marker / 2 + 4) / width);
        for (const double d : {m_bestPoint->x() - m_first, m_last - m_bestPoint->x()})
            pad = std::max(pad, (k * span - d) / (1 - 2 * k));
    }
    const double low = m_first - pad;
    const double high = m_last + pad;
    if (!qFuzzyCompare(m_runs->min(), low) || !qFuzzyCompare(m_runs->max(), high))
        m_runs->setRange(low, high);

    // Speed: room above the fastest run, and above the best run for its
    // marker and label (drawn above the point).
    double top = std::max(10.0, m_topSpeed * 1.05);
    if (m_bestPoint) {
        const double need = std::min(0.6, (metrics.height() + marker / 2 + 8) / height);
        top = std::max(top, m_bestPoint->y() / (1 - need));
    }
    m_perMinute->setTickInterval(niceStep(top, 5));
    if (!qFuzzyCompare(m_perMinute->max(), top) || m_perMinute->min() != 0)
        m_perMinute->setRange(0, top);
}
