// Writes a picture as a GIF file with giflib (Qt reads GIF but cannot write it).
#pragma once

#include <QImage>
#include <QString>

namespace art {

// Flattens `image` onto `background`, reduces it to at most 256 colours with
// giflib's median-cut quantiser and writes a single-frame GIF.
bool saveGif(const QImage& image, const QString& path, QString* error,
             const QColor& background = Qt::white);

} // namespace art
