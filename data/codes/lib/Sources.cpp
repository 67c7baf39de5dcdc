/*
 * Reads the sources of the code data: Unihan four-corner codes, hand-written supplementary codes,
 * and a word-frequency list. Each reader returns nullopt and puts a message in *error when it
 * fails or finds nothing. The supplementary codes are parsed and then merged with
 * addSupplementaryCodes, which refuses the whole supplement if any of its characters already has a
 * Unihan code. readWhole picks plain or bzip2 reading by the file name's suffix.
 */
#include "Sources.h"

#include <QFile>

#include <bzlib.h>

#include <cstdio>
#include <memory>

using namespace Qt::StringLiterals;

namespace tessel::codes {

namespace {

std::optional<QByteArray> readBz2(const QString& path, QString* error) {
    // libbz2 reads from a stdio FILE; the unique_ptr closes the file on every return.
    std::unique_ptr<FILE, int (*)(FILE*)> file(
        std::fopen(QFile::encodeName(path).constData(), "rb"), &std::fclose);
    if (!file) {
        *error = u"cannot open %1"_s.arg(path);
        return std::nullopt;
    }
    int status = BZ_OK;
    // Arguments: no verbosity, the normal (not small-memory) decompressor, and no leftover bytes
    // from a previous stream.
    BZFILE* bz = BZ2_bzReadOpen(&status, file.get(), 0, 0, nullptr, 0);
    if (status != BZ_OK) {
        *error = u"%1 is not a bzip2 file"_s.arg(path);
        return std::nullopt;
    }
    QByteArray data;
    char buffer[1 << 16];
    // BZ_STREAM_END ends the loop after its last chunk is appended; any error status ends it
    // without appending.
    while (status == BZ_OK) {
        const int n = BZ2_bzRead(&status, bz, buffer, sizeof buffer);
        if (status == BZ_OK || status == BZ_STREAM_END) {
            data.append(buffer, n);
        }
    }
    BZ2_bzReadClose(&status, bz);
    // An empty result is the only case treated as a failure here.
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
    // A line reads "U+7684<tab>kFourCornerCode<tab>2762.7"; other properties, comments and short
    // lines are skipped.
    for (const QByteArray& line : data->split('\n')) {
        const auto fields = line.split('\t');
        if (fields.size() < 3 || fields[1] != "kFourCornerCode" || !fields[0].startsWith("U+")) {
            continue;
        }
        bool ok = false;
        const uint cp = fields[0].mid(2).toUInt(&ok, 16);
        // The first four characters drop a fifth-corner suffix such as ".7" and any further
        // values; a value shorter than four is skipped. The digits are not checked here.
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

std::optional<QMap<char32_t, QString>> parseSupplementaryCodes(const QByteArray& text,
                                                               QString* error) {
    // Indexed by digit: classNames[2] is 垂, so corner "2垂" gives '2'.
    static const QString classNames = u"头横垂点叉插方角八小"_s;
    // A corner: its digit, followed by the digit's class name unless it is
    // a bare 0.
    auto cornerDigit = [](const QString& corner) -> QChar {
        if (corner.isEmpty() || corner[0] < u'0' || corner[0] > u'9') {
            return {};
        }
        const QChar digit = corner[0];
        const QString expected = QString(digit) + classNames[digit.unicode() - u'0'];
        return corner == expected || corner == u"0"_s ? digit : QChar();
    };
    QMap<char32_t, QString> codes;
    const QStringList lines = QString::fromUtf8(text).split(u'\n');
    for (qsizetype n = 0; n < lines.size(); ++n) {
        // Lines are counted from 1 in messages, blank and comment lines included.
        const QString line = lines[n].trimmed();
        if (line.isEmpty() || line.startsWith(u'#')) {
            continue;
        }
        auto refuse = [&](const QString& why) {
            *error = u"line %1: %2: %3"_s.arg(n + 1).arg(why, line);
            return std::nullopt;
        };
        // simplified turns tabs and runs of spaces into single spaces, so "审<tab>3点 0 5插
        // 0<tab>3050" splits into six fields.
        const QStringList fields = line.simplified().split(u' ');
        const QList<uint> character = fields[0].toUcs4();
        // Checked before the field count, so "传统 …" is reported as not one character.
        if (character.size() != 1) {
            return refuse(u"the first field is not one character"_s);
        }
        if (fields.size() < 6) {
            return refuse(u"needs the character, four corners and the code"_s);
        }
        QString digits;
        for (qsizetype corner = 1; corner <= 4; ++corner) {
            const QChar digit = cornerDigit(fields[corner]);
            if (digit.isNull()) {
                return refuse(u"corner %1 is not a digit with its class name"_s.arg(corner));
            }
            digits.append(digit);
        }
        // The fifth field must repeat the corner digits; fields after it are free text and
        // ignored.
        if (fields[5] != digits) {
            return refuse(u"the code is not the four corners' digits %1"_s.arg(digits));
        }
        const char32_t cp = character[0];
        if (codes.contains(cp)) {
            return refuse(u"the character is listed twice"_s);
        }
        codes.insert(cp, digits);
    }
    if (codes.isEmpty()) {
        *error = u"no codes"_s;
        return std::nullopt;
    }
    return codes;
}

std::optional<QMap<char32_t, QString>> readSupplementaryCodes(const QString& path, QString* error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = u"cannot open %1: %2"_s.arg(path, file.errorString());
        return std::nullopt;
    }
    // Prefixes the parser's message with the path, giving "path: line N: …".
    auto codes = parseSupplementaryCodes(file.readAll(), error);
    if (!codes) {
        *error = path + u": "_s + *error;
    }
    return codes;
}

bool addSupplementaryCodes(QMap<char32_t, QString>& codes,
                           const QMap<char32_t, QString>& supplement, QString* error) {
    // Collects every clashing character before failing, so the message names all of them; `codes`
    // is changed only after this check passes.
    QString coded;
    for (auto it = supplement.cbegin(); it != supplement.cend(); ++it) {
        if (codes.contains(it.key())) {
            const char32_t cp = it.key();
            coded += QString::fromUcs4(&cp, 1);
        }
    }
    if (!coded.isEmpty()) {
        *error = u"the supplementary codes would replace Unihan's codes of %1"_s.arg(coded);
        return false;
    }
    codes.insert(supplement);
    return true;
}

std::optional<QList<DictWord>> readWordCounts(const QString& path, QString* error) {
    const auto data = readWhole(path, error);
    if (!data) {
        return std::nullopt;
    }
    QList<DictWord> words;
    for (const QByteArray& line : data->split('\n')) {
        // Fields are split on single spaces after trimming; a line without a parseable count or
        // with an empty word is skipped, and a word listed more than once yields one entry per
        // line.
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
