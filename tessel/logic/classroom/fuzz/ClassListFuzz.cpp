// Arbitrary bytes as the teacher's class list: every input gives names or a
// reason, and the names given are usable: not empty, not too long, no control
// character, each once.
#include "logic/classroom/ClassList.h"

#include <QSet>

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace Classroom;
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    QString error;
    const auto names = ClassList::parse(bytes, &error);
    if (!names) {
        if (error.isEmpty())
            __builtin_trap();
        return 0;
    }
    if (names->isEmpty())
        __builtin_trap();
    QSet<QString> seen;
    for (const QString& name : *names) {
        if (name.isEmpty() || name.size() > ClassList::maxNameLength || seen.contains(name) ||
            name != name.trimmed())
            __builtin_trap();
        for (QChar c : name) {
            if (c.category() == QChar::Other_Control)
                __builtin_trap();
        }
        seen.insert(name);
    }
    return 0;
}
