#pragma once

// What the cleave benchmarks share: the text they work on and the median.
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

#include <algorithm>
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

} // namespace CleaveBench
