#pragma once

#include <QColor>
#include <QtGlobal>

// Colours are stored as 32-bit values 0x00BBGGRR; some settings name one of
// the 16 console colours in CGA order.
namespace Colours {

// Inline, so that logic libraries without the widget-side platform can use
// them too.
inline QColor fromBgr(quint32 bgr) {
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

inline quint32 toBgr(const QColor& colour) {
    return quint32(colour.red()) | (quint32(colour.green()) << 8) | (quint32(colour.blue()) << 16);
}

// Standard colour n (0-15); black outside the range.
QColor standard(int n);

} // namespace Colours
