#pragma once

#include <QByteArray>
#include <QColor>
#include <QString>

// The pictures of the stroke-shape and coloured-character drills, drawn on a
// writing-practice grid and returned as PNG bytes. Needs a QGuiApplication.
namespace pictures {

constexpr int Size = 72;

// `hz` in a Song face, dark grey, with one corner (1 upper left, 2 upper
// right, 3 lower left, 4 lower right) in red on a pale highlight.
QByteArray strokeCorner(const QString& hz, int corner);

// `hz` in a Kai face in the colour of palette entry `colourIndex`.
QByteArray colouredCharacter(const QString& hz, int colourIndex);

} // namespace pictures
