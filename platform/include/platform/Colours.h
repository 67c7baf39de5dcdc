#pragma once

#include <QColor>
#include <QtGlobal>

// Colours are stored as 32-bit values 0x00BBGGRR; some settings name one of
// the 16 console colours in CGA order.
namespace Colours {

QColor fromBgr(quint32 bgr);
quint32 toBgr(const QColor& colour);
// Standard colour n (0-15); black outside the range.
QColor standard(int n);

} // namespace Colours
