// Pictures and icons of the segmentation program.
#pragma once

#include "Pictograms.h"

#include <QString>

namespace art {

// The program icon: in app.ico and in the desktop's icon theme.
TileIcon cleaveAppIcon();

// Writes jpg/101.jpg-103.jpg and icons/ under `resourceDir`.
bool writeCleaveArt(const QString& resourceDir, QString* error);

} // namespace art
