/*
 * Maps the sixteen standard colour numbers to colours. Any number outside 0 to 15, such as -1 or
 * 16, gives black.
 */
#include "platform/Colours.h"

#include <array>

namespace Colours {

QColor standard(int n) {
    static constexpr std::array<quint32, 16> palette = {
        0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
        0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF,
    };
    if (n < 0 || n >= int(palette.size()))
        return QColor(Qt::black);
    // The table is in 0x00BBGGRR order.
    return fromBgr(palette[size_t(n)]);
}

} // namespace Colours
