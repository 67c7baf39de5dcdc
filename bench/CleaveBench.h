#pragma once

// What the cleave benchmarks share: the text they work on and the median.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <ctime>
#include <vector>

namespace CleaveBench {

inline double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The shipped articles one after the other, with line breaks, until the text
// has at least `characters` characters (a learner's file before cleaning).
inline QString articleText(const QString& folder, qsizetype characters) {
    QString text;
    const QStringList articles =
        QDir(folder).entryList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name);
    while (text.size() < characters && !articles.isEmpty()) {
        for (const QString& name : articles) {
            QFile f(QDir(folder).filePath(name));
            if (f.open(QIODevice::ReadOnly))
                text += QString::fromUtf8(f.readAll()) + QStringLiteral("\n");
        }
    }
    return text;
}

// Wall time and the CPU time of this thread since start(): on a machine that
// others share, the CPU time is what the step itself costs.
class Stopwatch {
public:
    Stopwatch() { start(); }
    void start() {
        m_wall.start();
        m_cpu = cpuMs();
    }
    double wallMs() const { return double(m_wall.nsecsElapsed()) / 1e6; }
    double cpuElapsedMs() const { return cpuMs() - m_cpu; }

private:
    static double cpuMs() {
        timespec ts{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
        return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
    }
    QElapsedTimer m_wall;
    double m_cpu = 0;
};

} // namespace CleaveBench
