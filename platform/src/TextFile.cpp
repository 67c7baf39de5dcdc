/*
 * Turns raw file bytes into text plus the encoding they were in, and reads or writes whole text
 * files. decode tries a UTF-8 or UTF-16 byte order mark first, then strict UTF-8, then UTF-8 with
 * only a few broken bytes, and finally GBK. At each step it refuses data that looks binary. read
 * gets the bytes through UserFile::read, capped at kMaxBytes, and turns any failure into one
 * message that names the file. write goes through QSaveFile, so the target is replaced only when
 * every byte was written.
 */
#include "platform/TextFile.h"

#include "platform/GbkText.h"
#include "platform/UserFile.h"

#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

namespace TextFile {

namespace {

std::optional<QString> strictDecode(QStringDecoder::Encoding encoding, QByteArrayView bytes) {
    // Stateless, so hasError reflects only this one call and no partial character carries over.
    QStringDecoder decoder(encoding, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

} // namespace

std::optional<Contents> decode(const QByteArray& bytes) {
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        // After a byte order mark the rest must decode cleanly, and a NUL character marks the data
        // as binary; neither case falls back to another encoding.
        if (auto text = strictDecode(QStringDecoder::Utf8, QByteArrayView(bytes).sliced(3));
            text && !text->contains(QChar(0)))
            return Contents{*text, Encoding::Utf8};
        return std::nullopt;
    }
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        const auto encoding =
            bytes.startsWith("\xFF\xFE") ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE;
        if (auto text = strictDecode(encoding, QByteArrayView(bytes).sliced(2));
            text && !text->contains(QChar(0)))
            return Contents{*text, Encoding::Utf16};
        return std::nullopt;
    }
    // With no byte order mark, any NUL byte is taken as binary data.
    if (bytes.contains('\0'))
        return std::nullopt;
    if (auto text = strictDecode(QStringDecoder::Utf8, bytes))
        return Contents{*text, Encoding::Utf8};
    // A UTF-8 text with an odd broken byte (a file cut in the middle of a
    // character, a stray byte) is still UTF-8: GBK text decoded as UTF-8
    // breaks at nearly every Chinese character instead.
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString lenient = utf8.decode(bytes);
    const qsizetype broken = lenient.count(QChar(0xFFFD));
    qsizetype wide = 0;
    for (QChar c : lenient)
        wide += c.unicode() >= 0x80 && c.unicode() != 0xFFFD;
    // Worked example: each replacement character needs at least 20 other non-ASCII characters to
    // keep the text as UTF-8. With 3 broken bytes and 50 wide characters, 50 < 60, so decoding
    // falls through to GBK.
    if (wide >= 20 * broken)
        return Contents{lenient, Encoding::Utf8};
    const QString text = GbkText::decode(bytes);
    // A text file has an odd broken character at most; data that is mostly
    // not GBK is not a text.
    if (text.count(QChar(0xFFFD)) * 50 > text.size())
        return std::nullopt;
    return Contents{text, Encoding::Gbk};
}

std::optional<Contents> read(const QString& path, QString* error) {
    // The message names only the file, not its folder.
    auto fail = [&](const QString& why) -> std::optional<Contents> {
        if (error)
            *error = QStringLiteral("无法读取文件“%1”：%2").arg(QFileInfo(path).fileName(), why);
        return std::nullopt;
    };
    UserFile::Failure failure = UserFile::Failure::None;
    QString why;
    const auto bytes = UserFile::read(path, kMaxBytes, &failure, &why);
    if (!bytes) {
        switch (failure) {
        case UserFile::Failure::Folder:
            return fail(QStringLiteral("这是一个文件夹，不是文本文件。"));
        case UserFile::Failure::TooLarge:
            return fail(QStringLiteral("文件太大，不是可以练习的文本文件。"));
        default:
            return fail(why);
        }
    }
    auto contents = decode(*bytes);
    if (!contents)
        return fail(QStringLiteral("这不是文本文件（含有二进制数据）。"));
    return contents;
}

bool write(const QString& path, const QByteArray& bytes, QString* error) {
    QSaveFile file(path);
    // A short write counts as a failure. Without commit, QSaveFile discards its temporary file and
    // the old contents stay.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

} // namespace TextFile
