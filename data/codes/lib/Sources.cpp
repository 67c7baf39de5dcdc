#include "Sources.h"

#include <QFile>

#include <bzlib.h>

#include <cstdio>
#include <memory>

using namespace Qt::StringLiterals;

namespace tessel::codes {

namespace {

std::optional<QByteArray> readBz2(const QString& path, QString* error) {
    std::unique_ptr<FILE, int (*)(FILE*)> file(
        std::fopen(QFile::encodeName(path).constData(), "rb"), &std::fclose);
    if (!file) {
        *error = u"cannot open %1"_s.arg(path);
        return std::nullopt;
    }
    int status = BZ_OK;
    BZFILE* bz = BZ2_bzReadOpen(&status, file.get(), 0, 0, nullptr, 0);
    if (status != BZ_OK) {
        *error = u"%1 is not a bzip2 file"_s.arg(path);
        return std::nullopt;
    }
    QByteArray data;
    char buffer[1 << 16];
    while (status == BZ_OK) {
        const int n = BZ2_bzRead(&status, bz, buffer, sizeof buffer);
        if (status == BZ_OK || status == BZ_STREAM_END) {
            data.append(buffer, n);
        }
    }
    BZ2_bzReadClose(&status, bz);
    if (data.isEmpty()) {
        *error = u"cannot decompress %1"_s.arg(path);
        return std::nullopt;
    }
    return data;
}

std::optional<QByteArray> readWhole(const QString& path, QString* error) {
    if (path.endsWith(u".bz2"_s)) {
        return readBz2(path, error);
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = u"cannot open %1: %2"_s.arg(path, file.errorString());
        return std::nullopt;
    }
    return file.readAll();
}

} // namespace

std::optional<QMap<char32_t, QString>> readFourCornerCodes(const QString& path, QString* error) {
    const auto data = readWhole(path, error);
    if (!data) {
        return std::nullopt;
    }
    QMap<char32_t, QString> codes;
    for (const QByteArray& line : data->split('\n')) {
        const auto fields = line.split('\t');
        if (fields.size() < 3 || fields[1] != "kFourCornerCode" || !fields[0].startsWith("U+")) {
            continue;
        }
        bool ok = false;
        const uint cp = fields[0].mid(2).toUInt(&ok, 16);
        const QByteArray value = fields[2].left(4);
        if (ok && value.size() == 4) {
            codes.insert(char32_t(cp), QString::fromLatin1(value));
        }
    }
    if (codes.isEmpty()) {
        *error = u"no kFourCornerCode values in %1"_s.arg(path);
        return std::nullopt;
    }
    return codes;
}

std::optional<QList<DictWord>> readWordCounts(const QString& path, QString* error) {
    const auto data = readWhole(path, error);
    if (!data) {
        return std::nullopt;
    }
    QList<DictWord> words;
    for (const QByteArray& line : data->split('\n')) {
        const auto fields = line.trimmed().split(' ');
        if (fields.size() < 2) {
            continue;
        }
        bool ok = false;
        const qint64 count = fields[1].toLongLong(&ok);
        if (ok && !fields[0].isEmpty()) {
            words.append({QString::fromUtf8(fields[0]), count});
        }
    }
    if (words.isEmpty()) {
        *error = u"no words in %1"_s.arg(path);
        return std::nullopt;
    }
    return words;
}

} // namespace tessel::codes
