// Small drawings shared by the icons, button faces and backgrounds of both
// programs, so that every picture speaks the same visual language.
#pragma once

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QString>

class QPainter;

namespace art {

QColor mix(const QColor& a, const QColor& b, qreal t);

enum class Pictogram { Keypad, Paper, Door, Question, Split, Mosaic };

// Draws a pictogram in `colour` filling the square of side `size` at `centre`.
void drawPictogram(QPainter& p, Pictogram kind, const QPointF& centre, qreal size,
                   const QColor& colour);

enum class BadgeShape { None, Circle, Key, Star };

// The look of one square app-style icon: a coloured tile carrying a large
// character (or a pictogram) and an optional small badge at its lower right.
struct TileIcon {
    QColor colour;
    QString glyph; // large character; empty when `pictogram` is used
    bool usePictogram = false;
    Pictogram pictogram = Pictogram::Keypad;
    BadgeShape badge = BadgeShape::None;
    QString badgeText;
    bool rainbowGlyph = false; // glyph painted in rainbow colours on a light tile
};

// A tile carrying a pictogram (and a badge, if given).
TileIcon pictogramTile(const QColor& tint, Pictogram kind, BadgeShape badge = BadgeShape::None);

// Renders a tile icon at `size` pixels; `pressed` gives the pushed-in face.
QImage renderTileIcon(const TileIcon& icon, int size, bool pressed);

// The sizes at which desktops look up a program icon in the hicolor theme.
inline constexpr int kThemeIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

// Writes `icon` as the program icon `name` of the hicolor icon theme:
// `hicolorDir`/<n>x<n>/apps/`name`.png for every size of kThemeIconSizes,
// each drawn at its own size rather than scaled.
bool saveThemeIcons(const TileIcon& icon, const QString& name, const QString& hicolorDir,
                    QString* error);

// A white pointing hand (index finger up) on a transparent square; the
// fingertip, the cursor's hot spot, sits at (size * 0.34, size * 0.03).
QImage renderHand(int size);

// A smiling star; `phase` 0..4 varies its scale, tilt and sparkles so that the
// five phases play as a small cheering animation.
QImage renderCheerStar(int size, int phase);

// An upward marker arrow; `phase` 0..2 varies its colour and lift (blinking).
QImage renderMarker(int size, int phase);

// A gentle page background: a soft vertical gradient, faint bubbles and faint
// scattered digits, all placed by a fixed pseudo-random sequence.
QImage renderBackdrop(int width, int height, const QColor& top, const QColor& bottom,
                      const QString& motif, quint32 seed);

// A rounded push-button face (no caption: the button draws its own text).
enum class ButtonState { Normal, Pressed, Disabled };
QImage renderButtonFace(int width, int height, const QColor& colour, ButtonState state);

} // namespace art
