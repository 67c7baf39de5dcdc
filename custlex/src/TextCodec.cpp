/*
 * Converts text between UTF-16, UTF-8 and GBK. Each direction uses its own thread-local
 * suite::Iconv converter, and a failed conversion comes back as an empty optional.
 */
#include "TextCodec.h"

#include <suite/Iconv.h>

namespace custlex::codec {

// One descriptor per direction and thread (see suite::Iconv).

std::optional<std::string> utf16ToGbk(std::u16string_view text) {
    // A thread_local converter is constructed on a thread's first call and reused by that thread's
    // later calls.
    thread_local suite::Iconv converter(suite::kGbk, suite::kUtf16);
    return converter.convert(suite::utf16Bytes(text));
}

std::optional<std::u16string> gbkToUtf16(std::string_view text) {
    thread_local suite::Iconv converter(suite::kUtf16, suite::kGbk);
    const auto bytes = converter.convert(text);
    // A failed conversion stays nullopt; otherwise the UTF-16 bytes are turned into a u16string.
    return bytes ? suite::utf16FromBytes(*bytes) : std::nullopt;
}

std::optional<std::u16string> utf8ToUtf16(std::string_view text) {
    thread_local suite::Iconv converter(suite::kUtf16, suite::kUtf8);
    const auto bytes = converter.convert(text);
    return bytes ? suite::utf16FromBytes(*bytes) : std::nullopt;
}

std::optional<std::string> gbkToUtf8(std::string_view text) {
    thread_local suite::Iconv converter(suite::kUtf8, suite::kGbk);
    return converter.convert(text);
}

} // namespace custlex::codec
