#include "Pictures.h"

#include <QBuffer>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

using namespace Qt::StringLiterals;

namespace pictures {

namespace {

const QColor GridLine(0xE8, 0xB4, 0xB0);
const QColor GridFrame(0xD0, 0x6A, 0x60);
const QColor Ink(0x3A, 0x3A, 0x44);
const QColor Marked(0xE0, 0x28, 0x1C);
const QColor Highlight(0xFF, 0xF1, 0xB8);

const QColor Palette[] = {
    QColor(0xD6, 0x2F, 0x2F), QColor(0x1E, 0x7B, 0xC8), QColor(0x2E, 0x9D, 0x4A),
    QColor(0xE0, 0x7A, 0x10), QColor(0x8E, 0x3C, 0xB8), QColor(0x00, 0x96, 0x98),
    QColor(0xC2, 0x27, 0x7A), QColor(0x5B, 0x6B, 0x1A),
};

// The quarter of the tile at `corner` (1 upper left ... 4 lower right).
QRect quarter(int corner) {
    const int half = Size / 2;
    return QRect(corner == 1 || corner == 3 ? 0 : half, corner <= 2 ? 0 : half, half, half);
}

// A writing-practice tile: frame and dashed centre lines, one quarter
// highlighted when `corner` is 1 to 4.
QImage blankTile(const QColor& paper, int corner = 0) {
    QImage image(Size, Size, QImage::Format_RGB32);
    image.fill(paper);
    QPainter p(&image);
    if (corner >= 1 && corner <= 4) {
        p.fillRect(quarter(corner), Highlight);
    }
    p.setRenderHint(QPainter::Antialiasing, false);
    QPen dashed(GridLine, 1, Qt::DashLine);
    p.setPen(dashed);
    p.drawLine(Size / 2, 2, Size / 2, Size - 3);
    p.drawLine(2, Size / 2, Size - 3, Size / 2);
    p.setPen(QPen(GridFrame, 2));
    p.drawRect(1, 1, Size - 2, Size - 2);
    return image;
}

// The glyph outline, scaled and centred so that its box fills most of the tile.
QPainterPath glyph(const QString& hz, const QString& family) {
    QFont font(family);
    font.setPixelSize(64);
    font.setStyleStrategy(QFont::NoFontMerging);
    QPainterPath path;
    path.addText(0, 0, font, hz);
    const QRectF box = path.boundingRect();
    const qreal target = Size * 0.74;
    const qreal scale = target / std::max(box.width(), box.height());
    QTransform t;
    t.translate(Size / 2.0, Size / 2.0);
    t.scale(scale, scale);
    t.translate(-box.center().x(), -box.center().y());
    return t.map(path);
}

QByteArray png(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace

QByteArray strokeCorner(const QString& hz, int corner) {
    // The glyph's box is centred on the tile, so the tile's quarters are the
    // glyph's corners.
    QImage image = blankTile(Qt::white, corner);
    const QPainterPath path = glyph(hz, u"AR PL UMing CN"_s);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillPath(path, Ink);
    p.setClipRect(quarter(corner));
    p.fillPath(path, Marked);
    p.end();
    return png(image);
}

QByteArray colouredCharacter(const QString& hz, int colourIndex) {
    const QColor ink = Palette[colourIndex % std::size(Palette)];
    const QColor paper = QColor::fromHsv(ink.hsvHue(), 14, 255);
    QImage image = blankTile(paper);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillPath(glyph(hz, u"AR PL UKai CN"_s), ink);
    p.end();
    return png(image);
}

} // namespace pictures
