// Arbitrary text pasted as a join code: it is refused with a reason or gives
// settings whose every field is free of control characters (a line break in
// a field would become a line of its own in ~/.pgpass or the service file),
// and the join code made from those settings reads back the same.
#include "logic/classroom/ConnectionSettings.h"

#include <cstdint>

namespace {

bool hasControl(const QString& text) {
    for (QChar c : text) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            return true;
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace Classroom;
    const QString code =
        QString::fromUtf8(QByteArrayView(reinterpret_cast<const char*>(data), qsizetype(size)));
    QString error;
    const auto settings = parseJoinCode(code, &error);
    if (!settings) {
        if (error.isEmpty())
            __builtin_trap();
        return 0;
    }
    const ConnectionSettings& s = *settings;
    for (const QString& field :
         {s.host, s.port, s.dbname, s.user, s.password, s.sslmode, s.sslrootcert}) {
        if (hasControl(field))
            __builtin_trap();
    }
    const auto again = parseJoinCode(joinCode(s), &error);
    if (!again || again->host != s.host || again->port != s.port || again->dbname != s.dbname ||
        again->user != s.user || again->password != s.password || again->sslmode != s.sslmode)
        __builtin_trap();
    return 0;
}
