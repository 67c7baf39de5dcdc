// Arbitrary bytes as a learner's text file: the encoding detection (byte-order
// marks, UTF-8, UTF-16, GBK, binary) must read or refuse every input, and what
// it reads holds no NUL (a NUL means binary data, never text).
#include "platform/TextFile.h"

#include <QStringDecoder>

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const auto contents = TextFile::decode(bytes);
    if (!contents)
        return 0;
    if (contents->text.contains(QChar(0)))
        __builtin_trap();
    // Valid UTF-8 without a mark is read as UTF-8 and reads the same when
    // written out as UTF-8 again. (Broken bytes read as U+FFFD; a character
    // cut at the very end is left out.)
    QStringDecoder strict(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString checked = strict.decode(bytes);
    if (!strict.hasError() && !checked.isNull() && !bytes.startsWith("\xEF\xBB\xBF") &&
        !bytes.contains('\0') &&
        (contents->encoding != TextFile::Encoding::Utf8 || contents->text.toUtf8() != bytes))
        __builtin_trap();
    return 0;
}
