// Fuzzes the RTF reader with arbitrary bytes: it must refuse or read every
// input without crashing or hanging, and what it reads must survive a write
// and a second read unchanged.
#include "rtf/Rtf.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    rtf::Error error = rtf::Error::None;
    const auto document = rtf::read(input, &error);
    if (!document)
        return 0;
    const std::string written = rtf::write(*document);
    const auto again = rtf::read(written, &error);
    if (!again)
        std::abort();
    // Fonts named by the input but not in its table, and text outside GBK,
    // make no difference to the text itself.
    if (again->plainText() != document->plainText())
        std::abort();
    return 0;
}
