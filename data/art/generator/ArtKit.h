// Shared look of every generated picture: palette, fonts, painting helpers and
// the writers for the picture formats the programs read.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainterPath>
#include <QRectF>
#include <QString>

class QPainter;

namespace art {

// Soft, friendly colours shared by all pictures.
namespace colour {
inline const QColor ink{0x3b, 0x4a, 0x5a};      // dark slate text
inline const QColor window{0xee, 0xf4, 0xfa};   // window background behind opaque pictures
inline const QColor paper{0xff, 0xfb, 0xf2};    // warm cream cards
inline const QColor sky{0x6f, 0xa8, 0xdc};      // keypad
inline const QColor mint{0x5c, 0xc0, 0x9a};     // characters
inline const QColor lemon{0xec, 0xa8, 0x2c};    // short codes
inline const QColor peach{0xf0, 0x8c, 0x6c};    // words
inline const QColor lavender{0x9b, 0x86, 0xd6}; // tests
inline const QColor rose{0xe8, 0x7f, 0xa8};     // games
inline const QColor grey{0xb8, 0xc2, 0xcc};     // disabled
} // namespace colour

// Loads AR PL UKai, AR PL UMing and DejaVu Sans from their Debian files. Returns false (with
// a message in *error) when a font file is missing, so the build stops rather
// than quietly drawing with some other font.
bool loadFonts(QString* error);

// Kai (brush-like) face for large characters and captions; Ming for small print.
QFont kaiFont(qreal pixelSize, bool bold = false);
QFont mingFont(qreal pixelSize, bool bold = false);
// DejaVu Sans for digits and Latin letters (key labels, code digits), which the
// two Chinese faces draw in a typewriter style that is hard to read small.
QFont sansFont(qreal pixelSize, bool bold = false);

QImage newImage(int width, int height, const QColor& fill = Qt::transparent);
QPainterPath roundedRect(const QRectF& rect, qreal radius);

// A rounded card with a vertical gradient from `top` to `bottom`, a thin
// darker outline and a light inner highlight along its upper edge.
void drawCard(QPainter& p, const QRectF& rect, qreal radius, const QColor& top,
              const QColor& bottom, bool outline = true);

// A blurred-looking shadow under a rounded card, built from a few translucent
// layers (no filters: the result must stay byte-for-byte reproducible).
void drawShadow(QPainter& p, const QRectF& rect, qreal radius, int spread, int alpha);

// Text centred in `rect`, optionally with a soft one-pixel shadow below it.
void drawText(QPainter& p, const QRectF& rect, const QString& text, const QFont& font,
              const QColor& colour, const QColor& shadow = Qt::transparent);

// A title whose Latin part ("Tessel") is set in the sans face and whose Chinese
// part is set in the Kai face; the two runs are centred together in `rect`.
void drawTitle(QPainter& p, const QRectF& rect, const QString& latin, const QString& chinese,
               qreal pixelSize, const QColor& colour, const QColor& shadow = Qt::transparent);

// A five-pointed star centred at `centre`.
QPainterPath starPath(const QPointF& centre, qreal outer, qreal inner, qreal rotationDeg = 0);

// Writers. Each returns false and fills *error when the file cannot be written.
bool saveJpeg(const QImage& image, const QString& path, QString* error);
bool savePng(const QImage& image, const QString& path, QString* error);
bool saveIco(const QImage& image, const QString& path, QString* error);

} // namespace art
