// Pictures and icons of the segmentation program.
#pragma once

#include <QString>

namespace art {

// Writes jpg/101.jpg-103.jpg and icons/ under `resourceDir`.
bool writeCleaveArt(const QString& resourceDir, QString* error);

} // namespace art
