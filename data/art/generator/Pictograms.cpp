/*
 * Draws the icon artwork: small vector pictograms, the tiles that frame them, a pointing hand,
 * animated star and arrow frames, backdrops and button faces. renderTileIcon is the hub. It draws
 * a shadowed card, then a pictogram through drawPictogram, a gradient-filled glyph or plain glyph
 * text, then an optional badge; saveThemeIcons repeats it for each theme size. Scatter gives a
 * seeded sequence, so backdrop decorations depend only on the seed and size. Text is drawn with
 * ArtKit's font factories, so loadFonts must have run first.
 */
#include "Pictograms.h"

#include "ArtKit.h"

#include <QPainter>
#include <QPainterPath>
#include <QtMath>

namespace art {

namespace {

// xorshift32: a tiny generator whose sequence is fixed by its seed, so the
// scattered decorations land in the same places on every build.
class Scatter {
public:
    // A zero state would stay zero under the shifts, so a zero seed is replaced by a fixed
    // non-zero one.
    explicit Scatter(quint32 seed)
        : m_state(seed ? seed : 0x9e3779b9u) {}
    quint32 next() {
        m_state ^= m_state << 13;
        m_state ^= m_state >> 17;
        m_state ^= m_state << 5;
        return m_state;
    }
    // The low 24 bits are divided by 2^24, giving values from 0 up to but not including 1.
    qreal uniform() { return (next() & 0xffffff) / qreal(0x1000000); }

private:
    quint32 m_state;
};

void drawKeypad(QPainter& p, const QRectF& box, const QColor& colour) {
    // Three columns and four rows share the box, with gaps of 7% of its width: a box 100 wide
    // gives a gap of 7 and keys about 28.7 wide.
    const qreal gap = box.width() * 0.07;
    const qreal key = (box.width() - 2 * gap) / 3.0;
    const qreal rowH = (box.height() - 3 * gap) / 4.0;
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 3; ++c) {
            QRectF k(box.left() + c * (key + gap), box.top() + r * (rowH + gap), key, rowH);
            // In the bottom row the first key spans two columns plus their gap, and the second
            // slot is skipped so nothing overlaps it.
            if (r == 3 && c == 0)
                k.setWidth(2 * key + gap); // the wide zero key
            if (r == 3 && c == 1)
                continue;
            p.drawRoundedRect(k, key * 0.25, key * 0.25);
        }
    }
}

void drawPaper(QPainter& p, const QRectF& box, const QColor& colour) {
    const qreal w = box.width() * 0.72;
    const QRectF sheet(box.center().x() - w / 2, box.top(), w, box.height());
    // The top-right corner is cut diagonally by 30% of the sheet width.
    const qreal fold = w * 0.3;
    QPainterPath outline;
    outline.moveTo(sheet.topLeft());
    outline.lineTo(sheet.right() - fold, sheet.top());
    outline.lineTo(sheet.right(), sheet.top() + fold);
    outline.lineTo(sheet.bottomRight());
    outline.lineTo(sheet.bottomLeft());
    outline.closeSubpath();
    const qreal pen = box.width() * 0.07;
    p.setPen(QPen(colour, pen, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(outline);
    for (int i = 0; i < 3; ++i) {
        // Lines sit at 38%, 56% and 74% of the sheet height, and the last one stops further from
        // the right edge.
        const qreal y = sheet.top() + sheet.height() * (0.38 + i * 0.18);
        const qreal right = sheet.right() - w * (i == 2 ? 0.45 : 0.2);
        p.drawLine(QPointF(sheet.left() + w * 0.2, y), QPointF(right, y));
    }
}

void drawDoor(QPainter& p, const QRectF& box, const QColor& colour) {
    const qreal pen = box.width() * 0.08;
    p.setPen(QPen(colour, pen, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    const QRectF door(box.left() + box.width() * 0.08, box.top(), box.width() * 0.46, box.height());
    p.drawRoundedRect(door, pen, pen);
    p.setBrush(colour);
    p.drawEllipse(QPointF(door.right() - pen * 1.6, door.center().y()), pen * 0.4, pen * 0.4);
    // Arrow leaving through the door.
    const qreal y = box.center().y();
    const QPointF tail(door.center().x() + pen * 0.5, y);
    const QPointF tip(box.right() - pen * 0.5, y);
    p.drawLine(tail, tip);
    // Each head stroke runs back from the tip at 45 degrees, 16% of the box width along each axis.
    const qreal head = box.width() * 0.16;
    p.drawLine(tip, tip + QPointF(-head, -head));
    p.drawLine(tip, tip + QPointF(-head, head));
}

void drawQuestion(QPainter& p, const QRectF& box, const QColor& colour) {
    const qreal pen = box.width() * 0.13;
    p.setPen(QPen(colour, pen, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    const qreal r = box.width() * 0.26;
    const QPointF c(box.center().x(), box.top() + r + pen * 0.5);
    QPainterPath hook;
    // Qt counts arc angles counter-clockwise, so starting at 160 with a sweep of -250 runs
    // clockwise over the top and round to the bottom of the circle. The curve then drops to 70% of
    // the box height.
    hook.arcMoveTo(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r), 160);
    hook.arcTo(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r), 160, -250);
    hook.quadTo(QPointF(c.x(), c.y() + r * 1.2), QPointF(c.x(), box.top() + box.height() * 0.7));
    p.drawPath(hook);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawEllipse(QPointF(c.x(), box.bottom() - pen * 0.6), pen * 0.7, pen * 0.7);
}

void drawSplit(QPainter& p, const QRectF& box, const QColor& colour) {
    // Three word pills with a cut mark between them: a sentence split into words.
    p.setPen(Qt::NoPen);
    const qreal h = box.height() * 0.26;
    const qreal y0 = box.top() + box.height() * 0.12;
    // In each row the two fractions plus the 8% gap add up to 1.0 (0.42 + 0.08 + 0.5 in row one),
    // and the first pill loses 0.2h, so every row ends 0.2h short of the right edge. The second
    // pill is drawn at alpha 150.
    const qreal widths[3][2] = {{0.42, 0.5}, {0.6, 0.32}, {0.28, 0.64}};
    for (int row = 0; row < 3; ++row) {
        qreal x = box.left();
        for (int k = 0; k < 2; ++k) {
            const qreal w = box.width() * widths[row][k] - (k == 0 ? h * 0.2 : 0);
            QColor c = colour;
            if (k == 1)
                c.setAlpha(150);
            p.setBrush(c);
            p.drawRoundedRect(QRectF(x, y0 + row * h * 1.3, w, h), h / 2, h / 2);
            x += w + box.width() * 0.08;
        }
    }
}

// The colour argument is ignored: the tiles always use sky, mint, lemon and peach, with one
// character of digits each in reading order.
void drawMosaic(QPainter& p, const QRectF& box, const QColor&) {
    const QColor tiles[4] = {colour::sky, colour::mint, colour::lemon, colour::peach};
    const QString digits = QStringLiteral("2762");
    const qreal gap = box.width() * 0.06;
    const qreal s = (box.width() - gap) / 2;
    for (int i = 0; i < 4; ++i) {
        const QRectF r(box.left() + (i % 2) * (s + gap), box.top() + (i / 2) * (s + gap), s, s);
        drawCard(p, r, s * 0.22, tiles[i].lighter(112), tiles[i], false);
        drawText(p, r, digits.mid(i, 1), sansFont(s * 0.62, true), Qt::white, QColor(0, 0, 0, 50));
    }
}

} // namespace

// Interpolates every channel linearly, alpha included: t = 0 gives a, t = 1 gives b, and 0.5 gives
// the midpoint.
QColor mix(const QColor& a, const QColor& b, qreal t) {
    return QColor::fromRgbF(
        a.redF() + (b.redF() - a.redF()) * t, a.greenF() + (b.greenF() - a.greenF()) * t,
        a.blueF() + (b.blueF() - a.blueF()) * t, a.alphaF() + (b.alphaF() - a.alphaF()) * t);
}

void drawPictogram(QPainter& p, Pictogram kind, const QPointF& centre, qreal size,
                   const QColor& colour) {
    // Saved and restored so the pens, brushes and antialiasing set by the shape functions do not
    // reach the caller.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box(centre.x() - size / 2, centre.y() - size / 2, size, size);
    switch (kind) {
    case Pictogram::Keypad:
        drawKeypad(p, box.adjusted(size * 0.1, 0, -size * 0.1, 0), colour);
        break;
    case Pictogram::Paper:
        drawPaper(p, box, colour);
        break;
    case Pictogram::Door:
        drawDoor(p, box, colour);
        break;
    case Pictogram::Question:
        drawQuestion(p, box, colour);
        break;
    case Pictogram::Split:
        drawSplit(p, box, colour);
        break;
    case Pictogram::Mosaic:
        drawMosaic(p, box, colour);
        break;
    }
    p.restore();
}

// Only the fields named here are set; the rest keep TileIcon's own initial values.
TileIcon pictogramTile(const QColor& tint, Pictogram kind, BadgeShape badge) {
    TileIcon icon;
    icon.colour = tint;
    icon.usePictogram = true;
    icon.pictogram = kind;
    icon.badge = badge;
    return icon;
}

QImage renderTileIcon(const TileIcon& icon, int size, bool pressed) {
    QImage image = newImage(size, size);
    QPainter p(&image);
    p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    const qreal s = size;
    // Pressing moves the tile down by 3% of size and drops its shadow, whose spread is size/16 but
    // at least 2. Size 64 gives a 55.04 square at (4.48, 3.2), a spread of 4, and a pressed drop
    // of about 1.9.
    const qreal lift = pressed ? s * 0.03 : 0;
    QRectF tile(s * 0.07, s * 0.05 + lift, s * 0.86, s * 0.86);
    const qreal radius = s * 0.2;
    if (!pressed)
        drawShadow(p, tile, radius, qMax(2, size / 16), 70);
    QColor top = icon.colour.lighter(118);
    QColor bottom = icon.colour;
    // A rainbow glyph swaps the tint for a white-to-pale-lavender card; pressing darkens whichever
    // pair was chosen.
    if (icon.rainbowGlyph) {
        top = QColor(0xff, 0xff, 0xff);
        bottom = mix(colour::paper, colour::lavender, 0.18);
    }
    if (pressed) {
        top = top.darker(112);
        bottom = bottom.darker(112);
    }
    drawCard(p, tile, radius, top, bottom);

    // A badge shrinks the content more on the right and bottom, leaving the lower-right corner
    // free.
    const QRectF content = icon.badge == BadgeShape::None
                               ? tile.adjusted(s * 0.1, s * 0.1, -s * 0.1, -s * 0.1)
                               : tile.adjusted(s * 0.06, s * 0.04, -s * 0.18, -s * 0.18);
    if (icon.usePictogram) {
        drawPictogram(p, icon.pictogram, content.center(), content.width() * 0.92, Qt::white);
    } else if (icon.rainbowGlyph) {
        QFont font = kaiFont(content.height() * 0.95, true);
        QPainterPath text;
        // addText places the baseline at the origin, so the path is moved until its bounding-box
        // centre meets the content centre.
        text.addText(0, 0, font, icon.glyph);
        const QRectF b = text.boundingRect();
        text.translate(content.center() - b.center());
        QLinearGradient rainbow(content.topLeft(), content.bottomRight());
        rainbow.setColorAt(0.0, QColor(0xe8, 0x5a, 0x71));
        rainbow.setColorAt(0.3, QColor(0xf2, 0xa1, 0x3c));
        rainbow.setColorAt(0.55, QColor(0x4f, 0xb8, 0x7c));
        rainbow.setColorAt(0.8, QColor(0x4a, 0x8f, 0xd9));
        rainbow.setColorAt(1.0, QColor(0x8e, 0x6a, 0xd0));
        p.setPen(QPen(QColor(255, 255, 255, 200), s * 0.02));
        p.setBrush(rainbow);
        p.drawPath(text);
    } else {
        drawText(p, content, icon.glyph, kaiFont(content.height() * 0.9, true), Qt::white,
                 icon.colour.darker(150));
    }

    if (icon.badge != BadgeShape::None) {
        // The badge is 38% of size and hangs 15% of its own width past the tile's lower-right
        // corner; at size 64 it is about 24.3 pixels across.
        const qreal d = s * 0.38;
        const QRectF badge(tile.right() - d * 0.85, tile.bottom() - d * 0.85, d, d);
        p.setPen(QPen(icon.colour.darker(125), s * 0.025));
        p.setBrush(Qt::white);
        const QColor ink = icon.colour.darker(150);
        switch (icon.badge) {
        case BadgeShape::Circle:
            p.drawEllipse(badge);
            break;
        case BadgeShape::Key:
            p.drawRoundedRect(badge, d * 0.22, d * 0.22);
            break;
        case BadgeShape::Star:
            p.setBrush(QColor(0xff, 0xd8, 0x4d));
            p.setPen(QPen(QColor(0xe0, 0x9a, 0x1a), s * 0.025));
            p.drawPath(starPath(badge.center(), d * 0.62, d * 0.28));
            break;
        case BadgeShape::None:
            break;
        }
        if (!icon.badgeText.isEmpty()) {
            // Text whose first character is ASCII uses the sans face. Two or more characters use
            // half the badge size, a single Latin character 64% and any other single character
            // 74%.
            const bool latin = icon.badgeText.at(0).unicode() < 0x80;
            const qreal fontSize = icon.badgeText.size() > 1 ? d * 0.5 : d * (latin ? 0.64 : 0.74);
            drawText(p, badge, icon.badgeText,
                     latin ? sansFont(fontSize, true) : kaiFont(fontSize, true), ink);
        }
    }
    return image;
}

bool saveThemeIcons(const TileIcon& icon, const QString& name, const QString& hicolorDir,
                    QString* error) {
    // One PNG for each entry of kThemeIconSizes, such as 48x48/apps/<name>.png under hicolorDir;
    // the first failure stops the loop.
    for (int size : kThemeIconSizes) {
        const QString path =
            QStringLiteral("%1/%2x%2/apps/%3.png").arg(hicolorDir).arg(size).arg(name);
        if (!savePng(renderTileIcon(icon, size, false), path, error))
            return false;
    }
    return true;
}

QImage renderHand(int size) {
    QImage image = newImage(size, size);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Shapes are laid out on a 32-unit grid and scaled by u, so size 64 doubles every coordinate.
    const qreal u = size / 32.0;
    QPainterPath hand;
    // Index finger, raised.
    hand.addRoundedRect(QRectF(8.5 * u, 1 * u, 6 * u, 17 * u), 3 * u, 3 * u);
    // Three folded fingers.
    hand.addRoundedRect(QRectF(14 * u, 11 * u, 5.5 * u, 9 * u), 2.75 * u, 2.75 * u);
    hand.addRoundedRect(QRectF(18.8 * u, 12 * u, 5.5 * u, 9 * u), 2.75 * u, 2.75 * u);
    hand.addRoundedRect(QRectF(23.6 * u, 13.5 * u, 5 * u, 8.5 * u), 2.5 * u, 2.5 * u);
    // Palm and thumb.
    hand.addRoundedRect(QRectF(8.5 * u, 15 * u, 20 * u, 14 * u), 6 * u, 6 * u);
    QPainterPath thumb;
    thumb.moveTo(9.5 * u, 24 * u);
    thumb.cubicTo(6 * u, 22 * u, 3 * u, 18 * u, 4.5 * u, 16.5 * u);
    thumb.cubicTo(6 * u, 15 * u, 8 * u, 16.5 * u, 10 * u, 18.5 * u);
    thumb.closeSubpath();
    // Uniting and simplifying merges the overlapping finger, palm and thumb shapes into one
    // outline, so the stroke traces only the outer edge.
    hand = hand.united(thumb).simplified();
    p.setPen(QPen(colour::ink, 1.4 * u, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::white);
    p.drawPath(hand);
    // Finger creases.
    p.setPen(QPen(mix(colour::ink, Qt::white, 0.45), 1.0 * u, Qt::SolidLine, Qt::RoundCap));
    // Creases use the ink mixed 45% toward white, lighter than the outline.
    p.drawLine(QPointF(19 * u, 16 * u), QPointF(19 * u, 19.5 * u));
    p.drawLine(QPointF(23.8 * u, 17 * u), QPointF(23.8 * u, 20 * u));
    return image;
}

QImage renderCheerStar(int size, int phase) {
    QImage image = newImage(size, size);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = size;
    // phase indexes these five-entry tables, so it must be 0 to 4.
    static const qreal scale[5] = {0.86, 0.94, 1.0, 0.94, 0.9};
    static const qreal tilt[5] = {-8, -3, 0, 4, 8};
    static const qreal hop[5] = {0.04, 0.0, -0.04, 0.0, 0.03};
    const QPointF c(s * 0.5, s * (0.54 + hop[phase]));
    const qreal outer = s * 0.38 * scale[phase];
    // Translating before rotating tilts the star about its own centre, and the face below is drawn
    // in the same tilted coordinates.
    p.translate(c);
    p.rotate(tilt[phase]);
    QRadialGradient glow(QPointF(-outer * 0.2, -outer * 0.3), outer * 1.2);
    glow.setColorAt(0, QColor(0xff, 0xf1, 0x9a));
    glow.setColorAt(1, QColor(0xff, 0xc1, 0x2e));
    p.setPen(QPen(QColor(0xe0, 0x8e, 0x10), s * 0.035, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(glow);
    p.drawPath(starPath(QPointF(0, 0), outer, outer * 0.5));
    // Face: two eyes and a smile.
    p.setPen(Qt::NoPen);
    p.setBrush(colour::ink);
    const qreal e = outer * 0.09;
    p.drawEllipse(QPointF(-outer * 0.18, -outer * 0.05), e, e * 1.3);
    p.drawEllipse(QPointF(outer * 0.18, -outer * 0.05), e, e * 1.3);
    p.setPen(QPen(colour::ink, s * 0.03, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    // Angles are in sixteenths of a degree: a sweep of 140 from 200 covers the lower part of the
    // ellipse.
    p.drawArc(QRectF(-outer * 0.2, -outer * 0.08, outer * 0.4, outer * 0.3), 200 * 16, 140 * 16);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xf4, 0x8f, 0x8f, 150));
    p.drawEllipse(QPointF(-outer * 0.33, outer * 0.12), e * 1.3, e * 0.9);
    p.drawEllipse(QPointF(outer * 0.33, outer * 0.12), e * 1.3, e * 0.9);
    p.resetTransform();
    // Sparkles that come and go.
    const QColor sparkle[3] = {colour::sky, colour::rose, colour::mint};
    for (int i = 0; i < 3; ++i) {
        // Sparkle i shows only when phase + i is even: phase 0 shows sparkles 0 and 2, phase 1
        // only sparkle 1. The pen is still NoPen from the cheeks, and resetTransform above places
        // the sparkles untilted.
        if ((phase + i) % 2 == 1)
            continue;
        const qreal a = qDegreesToRadians(-60.0 + i * 110 + phase * 12);
        const QPointF at(s * 0.5 + s * 0.42 * qCos(a), s * 0.5 + s * 0.42 * qSin(a));
        p.setBrush(sparkle[i]);
        p.drawPath(starPath(at, s * 0.07, s * 0.025, phase * 15.0));
    }
    return image;
}

QImage renderMarker(int size, int phase) {
    QImage image = newImage(size, size);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = size;
    static const QColor shades[3] = {QColor(0xf0, 0x7a, 0x5a), QColor(0xf5, 0xa0, 0x50),
                                     QColor(0xe8, 0x7f, 0xa8)};
    // phase picks one of three shades, so it must be 0 to 2. Each step raises the arrow by 5% of
    // size on top of a fixed 10% drop, so the tip sits at 22% of size for phase 0 and 12% for
    // phase 2.
    const qreal lift = phase * s * 0.05;
    QPainterPath arrow;
    arrow.moveTo(s * 0.5, s * 0.12 - lift + s * 0.1);
    arrow.lineTo(s * 0.86, s * 0.56 - lift + s * 0.1);
    arrow.lineTo(s * 0.62, s * 0.56 - lift + s * 0.1);
    arrow.lineTo(s * 0.62, s * 0.86 - lift + s * 0.1);
    arrow.lineTo(s * 0.38, s * 0.86 - lift + s * 0.1);
    arrow.lineTo(s * 0.38, s * 0.56 - lift + s * 0.1);
    arrow.lineTo(s * 0.14, s * 0.56 - lift + s * 0.1);
    arrow.closeSubpath();
    p.setPen(QPen(shades[phase].darker(130), s * 0.05, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(shades[phase]);
    p.drawPath(arrow);
    return image;
}

QImage renderBackdrop(int width, int height, const QColor& top, const QColor& bottom,
                      const QString& motif, quint32 seed) {
    QImage image = newImage(width, height, top);
    QPainter p(&image);
    p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    QLinearGradient sky(0, 0, width * 0.3, height);
    sky.setColorAt(0, top);
    sky.setColorAt(1, bottom);
    p.fillRect(image.rect(), sky);

    // Every decoration draws from rng in a fixed order, so the same seed and size give the same
    // picture; adding or reordering calls moves every later mark.
    Scatter rng(seed);
    const QColor tints[5] = {colour::sky, colour::mint, colour::lemon, colour::peach,
                             colour::lavender};
    p.setPen(Qt::NoPen);
    // The count grows with area: 800x600 gives 480000 / 26000 = 18, plus 6, so 24 bubbles, each
    // with alpha 18 to 33.
    const int bubbles = width * height / 26000 + 6;
    for (int i = 0; i < bubbles; ++i) {
        QColor c = tints[rng.next() % 5];
        c.setAlpha(18 + static_cast<int>(rng.next() % 16));
        const qreal r = 10 + rng.uniform() * qMin(width, height) * 0.09;
        p.setBrush(c);
        p.drawEllipse(QPointF(rng.uniform() * width, rng.uniform() * height), r, r);
    }
    // Marks are drawn only for a non-empty motif, which also keeps the modulo by motif.size() off
    // zero; 800x600 gives 16 + 4 = 20 marks.
    if (!motif.isEmpty()) {
        const int marks = width * height / 30000 + 4;
        for (int i = 0; i < marks; ++i) {
            QColor c = tints[rng.next() % 5].darker(110);
            c.setAlpha(30 + static_cast<int>(rng.next() % 20));
            const qreal px = 14 + rng.uniform() * 26;
            const QString ch = motif.mid(static_cast<int>(rng.next() % motif.size()), 1);
            const QPointF at(rng.uniform() * width, rng.uniform() * height);
            p.save();
            p.translate(at);
            p.rotate(-20 + rng.uniform() * 40);
            drawText(p, QRectF(-px, -px, 2 * px, 2 * px), ch, kaiFont(px, true), c);
            p.restore();
        }
    }
    return image;
}

QImage renderButtonFace(int width, int height, const QColor& colour, ButtonState state) {
    QImage image = newImage(width, height, colour::window);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal radius = height * 0.32;
    QRectF face(1.5, 1.5, width - 3, height - 4);
    // Normal faces go from 72% white at the top to 38% at the bottom. Pressed faces run darker on
    // top (30% to 55%) and drop one pixel, and disabled faces ignore colour for fixed greys.
    QColor top = mix(colour, Qt::white, 0.72);
    QColor bottom = mix(colour, Qt::white, 0.38);
    if (state == ButtonState::Pressed) {
        top = mix(colour, Qt::white, 0.3);
        bottom = mix(colour, Qt::white, 0.55);
        face.translate(0, 1);
    } else if (state == ButtonState::Disabled) {
        top = QColor(0xf2, 0xf4, 0xf6);
        bottom = QColor(0xdf, 0xe3, 0xe8);
    }
    // Only normal buttons get a lip 1.5 pixels below the face, in colour mixed 35% toward the
    // window colour.
    if (state == ButtonState::Normal) {
        p.setPen(Qt::NoPen);
        p.setBrush(mix(colour, colour::window, 0.35));
        p.drawPath(roundedRect(face.translated(0, 1.5), radius));
    }
    drawCard(p, face, radius, top, bottom);
    return image;
}

} // namespace art
