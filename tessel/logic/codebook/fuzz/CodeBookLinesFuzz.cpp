// Arbitrary bytes as a code-book import file: every line is decoded or marked
// undecodable, split into code and text and judged against the books' rules
// without a crash; a line split into a code and a text reads back the same
// from the line the export writes for it.
#include "logic/codebook/CodeBook.h"
#include "logic/codebook/CodeBookTransfer.h"

#include <algorithm>
#include <cstdint>

namespace {

bool plainText(const QString& text) {
    for (QChar c : text) {
        if (c.isSpace() || (c >= u'0' && c <= u'9'))
            return false;
    }
    return !text.isEmpty();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace CodeBookTransfer;
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const ImportFile file = decodeLines(bytes);
    for (const FileLine& line : file.lines) {
        if (!line.decoded) {
            if (!line.text.isEmpty())
                __builtin_trap();
            continue;
        }
        const Entry entry = splitLine(line.text);
        for (const char* table : {"less4", "Ci2jm", "Ci2", "Cid", "playziku"})
            EntryFitsTable(entry.code, entry.text, QString::fromLatin1(table));
        const bool digits =
            !entry.code.isEmpty() && std::all_of(entry.code.begin(), entry.code.end(),
                                                 [](QChar c) { return c >= u'0' && c <= u'9'; });
        if (digits && plainText(entry.text)) {
            const Entry again = splitLine(exportLine(entry.code, entry.text));
            if (again.code != entry.code || again.text != entry.text)
                __builtin_trap();
        }
    }
    return 0;
}
