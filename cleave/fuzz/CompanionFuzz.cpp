// Arbitrary bytes as the companion tag file of an example (someone else's
// shared folder may hold anything under that name): the reader takes the
// quoted tag string or refuses, and what it takes is written back the same.
#include "logic/PreSplit.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const auto tags = PreSplit::readCompanion(bytes);
    if (!tags)
        return 0;
    for (QChar c : *tags) {
        if (c != u'0' && c != u'1' && c != u'2' && c != u'4')
            __builtin_trap();
    }
    if (PreSplit::readCompanion(PreSplit::companionContent(*tags)) != tags)
        __builtin_trap();
    return 0;
}
