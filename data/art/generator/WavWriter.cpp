#include "WavWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <cmath>
#include <numbers>
#include <vector>

namespace art {

namespace {

constexpr int kRate = 22050;

struct Note {
    double start;     // seconds
    double frequency; // Hz
    double length;    // seconds until it has died away
    double level;     // peak amplitude, 0..1
};

// A bell-like tone: fundamental plus a quieter octave and twelfth, a 4 ms
// attack and an exponential fade that reaches silence at the note's end.
double bell(const Note& n, double t) {
    const double local = t - n.start;
    if (local < 0 || local >= n.length)
        return 0;
    const double attack = std::min(1.0, local / 0.004);
    const double decay = std::exp(-5.0 * local / n.length) * (1.0 - local / n.length);
    const double w = 2 * std::numbers::pi * n.frequency * local;
    const double tone = std::sin(w) + 0.35 * std::sin(2 * w) * std::exp(-8 * local) +
                        0.12 * std::sin(3 * w) * std::exp(-12 * local);
    return n.level * attack * decay * tone / 1.47;
}

QByteArray render(const std::vector<Note>& notes, double seconds) {
    const int frames = static_cast<int>(seconds * kRate);
    QByteArray data(frames * 2, '\0');
    auto* out = reinterpret_cast<uchar*>(data.data());
    for (int i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / kRate;
        double v = 0;
        for (const Note& n : notes)
            v += bell(n, t);
        // A short fade at the very end keeps the last sample from clicking.
        const double tail = std::min(1.0, (seconds - t) / 0.01);
        v = std::clamp(v * tail, -1.0, 1.0);
        const auto sample = static_cast<qint16>(std::lround(v * 32000));
        qToLittleEndian<qint16>(sample, out + 2 * i);
    }

    QByteArray wav;
    auto put32 = [&wav](quint32 v) {
        char b[4];
        qToLittleEndian<quint32>(v, b);
        wav.append(b, 4);
    };
    auto put16 = [&wav](quint16 v) {
        char b[2];
        qToLittleEndian<quint16>(v, b);
        wav.append(b, 2);
    };
    wav.append("RIFF", 4);
    put32(static_cast<quint32>(36 + data.size()));
    wav.append("WAVE", 4);
    wav.append("fmt ", 4);
    put32(16);        // size of the format chunk
    put16(1);         // PCM
    put16(1);         // mono
    put32(kRate);     // sample rate
    put32(kRate * 2); // bytes per second
    put16(2);         // bytes per frame
    put16(16);        // bits per sample
    wav.append("data", 4);
    put32(static_cast<quint32>(data.size()));
    wav.append(data);
    return wav;
}

} // namespace

QByteArray clickSound() {
    return render({{0.0, 1318.5, 0.07, 0.45}, {0.0, 1975.5, 0.05, 0.18}}, 0.08);
}

QByteArray launchSound() {
    // E6 then A6, overlapping like a doorbell chime.
    return render({{0.0, 1318.5, 0.35, 0.42}, {0.11, 1760.0, 0.42, 0.42}}, 0.55);
}

QByteArray completeSound() {
    // C5 E5 G5 C6, each entering 110 ms after the last.
    return render({{0.00, 523.25, 0.8, 0.34},
                   {0.11, 659.25, 0.8, 0.32},
                   {0.22, 783.99, 0.8, 0.30},
                   {0.33, 1046.5, 0.9, 0.34}},
                  1.25);
}

bool saveBytes(const QByteArray& bytes, const QString& path, QString* error) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(bytes) != bytes.size()) {
        *error = QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

} // namespace art
