// Conversions between UTF-16, UTF-8 and GBK (code page 936) through iconv.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace custlex::codec {

// Each returns nothing when a character cannot be represented in the target
// or the input is not valid in its own encoding (a lone surrogate, a cut GBK
// pair...): callers treat that as a failure rather than store a lossy text.
std::optional<std::string> utf16ToGbk(std::u16string_view text);
std::optional<std::u16string> gbkToUtf16(std::string_view text);
std::optional<std::u16string> utf8ToUtf16(std::string_view text);
std::optional<std::string> gbkToUtf8(std::string_view text);

} // namespace custlex::codec
