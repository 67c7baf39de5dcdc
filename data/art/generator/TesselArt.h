// Pictures, icons and sounds of the teaching program.
#pragma once

#include "Pictograms.h"

#include <QString>

namespace art {

// The program icon: in app.ico and in the desktop's icon theme.
TileIcon tesselAppIcon();

// Writes the resource files under `resourceDir` (gif/, jpg/, icons/, sounds/)
// and the main menu's picture folder `imagesDir`.
bool writeTesselArt(const QString& resourceDir, const QString& imagesDir, QString* error);

} // namespace art
