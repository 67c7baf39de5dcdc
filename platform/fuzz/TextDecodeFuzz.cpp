// Arbitrary bytes as a learner's text file: the encoding detection (byte-order
// marks, UTF-8, UTF-16, GBK, binary) must read or refuse every input, and what
// it reads holds no NUL (a NUL means binary data, never text).
#include "platform/TextFile.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const auto contents = TextFile::decode(bytes);
    if (!contents)
        return 0;
    if (contents->text.contains(QChar(0)))
        __builtin_trap();
    // Text that came as UTF-8 without a mark reads the same when written out
    // as UTF-8 again, unless bytes were broken (they read as U+FFFD).
    if (contents->encoding == TextFile::Encoding::Utf8 && !bytes.startsWith("\xEF\xBB\xBF") &&
        !contents->text.contains(QChar::ReplacementCharacter) && contents->text.toUtf8() != bytes)
        __builtin_trap();
    return 0;
}
