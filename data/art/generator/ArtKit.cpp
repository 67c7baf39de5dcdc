/*
 * Shared drawing kit for the generated pictures. loadFonts registers the font files and stores
 * their family names in file-level strings, and kaiFont, mingFont and sansFont build fonts from
 * those strings, so loadFonts has to succeed before any text is drawn; otherwise the fonts get
 * empty family names. drawCard, drawShadow and drawText save and restore the painter's state
 * around their changes, so callers can chain them. Every writer creates the target folder first:
 * saveJpeg flattens onto the window colour, savePng writes unpremultiplied ARGB, and saveIco
 * builds a single-entry 32-bit icon in memory.
 */
#include "ArtKit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QImageWriter>
#include <QPainter>
#include <QtEndian>
#include <QtMath>

namespace art {

namespace {

// Empty until loadFonts succeeds; read by every font factory below.
QString g_kaiFamily;
QString g_mingFamily;
QString g_sansFamily;

// Picks the simplified-Chinese face of a font collection ("... CN"), the one
// whose glyph shapes follow the mainland standard.
QString pickFamily(const QStringList& families, const QString& fallback) {
    // Returns the first family ending in " CN", otherwise the first family listed, and the
    // fallback only when the list is empty: {"X TW", "X CN"} gives "X CN".
    for (const QString& family : families) {
        if (family.endsWith(QLatin1String(" CN")))
            return family;
    }
    return families.isEmpty() ? fallback : families.first();
}

// Creates every missing folder above the file; mkpath also returns true when the folder already
// exists, so repeated runs pass.
bool prepareFolder(const QString& path, QString* error) {
    if (QDir().mkpath(QFileInfo(path).absolutePath()))
        return true;
    *error = QStringLiteral("cannot create the folder of %1").arg(path);
    return false;
}

bool writeImage(const QImage& image, const QString& path, const char* format, int quality,
                QString* error) {
    if (!prepareFolder(path, error))
        return false;
    QImageWriter writer(path, format);
    // A negative quality keeps the writer's default: savePng passes -1, saveJpeg 92.
    if (quality >= 0)
        writer.setQuality(quality);
    if (!writer.write(image)) {
        *error = QStringLiteral("cannot write %1: %2").arg(path, writer.errorString());
        return false;
    }
    return true;
}

} // namespace

bool loadFonts(QString* error) {
    const QString folder = QStringLiteral("/usr/share/fonts/truetype/arphic/");
    const int kai = QFontDatabase::addApplicationFont(folder + QStringLiteral("ukai.ttc"));
    const int ming = QFontDatabase::addApplicationFont(folder + QStringLiteral("uming.ttc"));
    const QString dejavu = QStringLiteral("/usr/share/fonts/truetype/dejavu/");
    const int sans = QFontDatabase::addApplicationFont(dejavu + QStringLiteral("DejaVuSans.ttf"));
    const int sansBold =
        QFontDatabase::addApplicationFont(dejavu + QStringLiteral("DejaVuSans-Bold.ttf"));
    if (kai < 0 || ming < 0) {
        *error = QStringLiteral("cannot load the AR PL UKai / UMing fonts from %1").arg(folder);
        return false;
    }
    if (sans < 0 || sansBold < 0) {
        *error = QStringLiteral("cannot load DejaVu Sans from %1").arg(dejavu);
        return false;
    }
    // Only the regular DejaVu file supplies the family name; bold comes from setBold in makeFont.
    g_sansFamily = QFontDatabase::applicationFontFamilies(sans).value(0);
    g_kaiFamily =
        pickFamily(QFontDatabase::applicationFontFamilies(kai), QStringLiteral("AR PL UKai CN"));
    g_mingFamily =
        pickFamily(QFontDatabase::applicationFontFamilies(ming), QStringLiteral("AR PL UMing CN"));
    return true;
}

namespace {
QFont makeFont(const QString& family, qreal pixelSize, bool bold) {
    QFont font(family);
    // Rounded to whole pixels and never below 1, so a size of 0.4 becomes 1.
    font.setPixelSize(qMax(1, qRound(pixelSize)));
    font.setBold(bold);
    font.setHintingPreference(QFont::PreferNoHinting);
    // NoFontMerging stops glyphs the family lacks from being taken from another installed font.
    font.setStyleStrategy(QFont::StyleStrategy(QFont::PreferAntialias | QFont::NoFontMerging));
    return font;
}
} // namespace

QFont kaiFont(qreal pixelSize, bool bold) {
    return makeFont(g_kaiFamily, pixelSize, bold);
}
QFont mingFont(qreal pixelSize, bool bold) {
    return makeFont(g_mingFamily, pixelSize, bold);
}
QFont sansFont(qreal pixelSize, bool bold) {
    return makeFont(g_sansFamily, pixelSize, bold);
}

QImage newImage(int width, int height, const QColor& fill) {
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(fill);
    return image;
}

QPainterPath roundedRect(const QRectF& rect, qreal radius) {
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    return path;
}

void drawCard(QPainter& p, const QRectF& rect, qreal radius, const QColor& top,
              const QColor& bottom, bool outline) {
    p.save();
    QLinearGradient fill(rect.topLeft(), rect.bottomLeft());
    fill.setColorAt(0, top);
    fill.setColorAt(1, bottom);
    // The pen is 1.2 wide and the path is inset by 0.6, half that width, so the stroke stays
    // inside rect.
    p.setPen(outline ? QPen(bottom.darker(118), 1.2) : Qt::NoPen);
    p.setBrush(fill);
    const qreal inset = outline ? 0.6 : 0;
    p.drawPath(roundedRect(rect.adjusted(inset, inset, -inset, -inset), radius));
    // Light along the upper rim gives the card a gentle, pillowy feel.
    QLinearGradient gloss(rect.topLeft(), QPointF(rect.left(), rect.top() + rect.height() * 0.5));
    gloss.setColorAt(0, QColor(255, 255, 255, 120));
    gloss.setColorAt(1, QColor(255, 255, 255, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(gloss);
    // A quarter of the radius but at least 1.5: radius 20 gives 5, radius 4 gives 1.5. The
    // highlight shape stops at 55% of the card's height, and its gradient is already clear at 50%.
    const qreal g = qMax<qreal>(1.5, radius * 0.25);
    p.drawPath(roundedRect(rect.adjusted(g, g, -g, -rect.height() * 0.45), radius * 0.8));
    p.restore();
}

void drawShadow(QPainter& p, const QRectF& rect, qreal radius, int spread, int alpha) {
    p.save();
    p.setPen(Qt::NoPen);
    // Layers run from the widest to the narrowest, each with alpha/spread, so overlaps darken
    // toward the card: spread 4 and alpha 70 give four layers of alpha 17. Each layer grows d
    // downward, d/2 sideways and 0.2d upward. A spread of zero or less skips the loop, so the
    // division is never reached.
    for (int i = spread; i >= 1; --i) {
        const qreal d = i;
        p.setBrush(QColor(40, 60, 90, alpha / spread));
        p.drawPath(roundedRect(rect.adjusted(-d * 0.5, -d * 0.2, d * 0.5, d), radius + d * 0.5));
    }
    p.restore();
}

void drawText(QPainter& p, const QRectF& rect, const QString& text, const QFont& font,
              const QColor& colour, const QColor& shadow) {
    p.save();
    p.setFont(font);
    // The default shadow has zero alpha and skips this pass. The offset is pixelSize/24 but at
    // least 1, so 48-pixel text gets a 2-pixel drop.
    if (shadow.alpha() > 0) {
        p.setPen(shadow);
        p.drawText(rect.translated(0, qMax<qreal>(1, font.pixelSize() / 24.0)), Qt::AlignCenter,
                   text);
    }
    p.setPen(colour);
    p.drawText(rect, Qt::AlignCenter, text);
    p.restore();
}

void drawTitle(QPainter& p, const QRectF& rect, const QString& latin, const QString& chinese,
               qreal pixelSize, const QColor& colour, const QColor& shadow) {
    const QFont latinFont = sansFont(pixelSize * 0.86, true);
    const QFont chineseFont = kaiFont(pixelSize, true);
    // Both runs are measured so they can be centred together with a gap of 12% of pixelSize: at
    // pixelSize 50 with runs 100 and 90 wide, the gap is 6 and the Latin run starts 98 left of
    // centre.
    const qreal latinWidth = QFontMetricsF(latinFont).horizontalAdvance(latin);
    const qreal chineseWidth = QFontMetricsF(chineseFont).horizontalAdvance(chinese);
    const qreal gap = pixelSize * 0.12;
    const qreal left = rect.center().x() - (latinWidth + gap + chineseWidth) / 2;
    drawText(p, QRectF(left, rect.top(), latinWidth, rect.height()), latin, latinFont, colour,
             shadow);
    drawText(p, QRectF(left + latinWidth + gap, rect.top(), chineseWidth, rect.height()), chinese,
             chineseFont, colour, shadow);
}

QPainterPath starPath(const QPointF& centre, qreal outer, qreal inner, qreal rotationDeg) {
    QPainterPath path;
    // Ten vertices 36 degrees apart alternate between the outer and inner radius. Starting at -90
    // degrees puts the first outer point straight up because y grows downward, and a larger
    // rotationDeg turns the star clockwise.
    for (int i = 0; i < 10; ++i) {
        const qreal r = (i % 2 == 0) ? outer : inner;
        const qreal a = qDegreesToRadians(rotationDeg - 90 + i * 36.0);
        const QPointF pt(centre.x() + r * qCos(a), centre.y() + r * qSin(a));
        if (i == 0)
            path.moveTo(pt);
        else
            path.lineTo(pt);
    }
    path.closeSubpath();
    return path;
}

bool saveJpeg(const QImage& image, const QString& path, QString* error) {
    // JPEG has no transparency: flatten onto the window colour first.
    QImage flat(image.size(), QImage::Format_RGB32);
    flat.fill(colour::window);
    QPainter p(&flat);
    p.drawImage(0, 0, image);
    p.end();
    return writeImage(flat, path, "jpeg", 92, error);
}

bool savePng(const QImage& image, const QString& path, QString* error) {
    return writeImage(image.convertToFormat(QImage::Format_ARGB32), path, "png", -1, error);
}

bool saveIco(const QImage& image, const QString& path, QString* error) {
    // Written by hand: Qt's icon writer leaves the padding bytes of the mask
    // rows uninitialised, which would make the files differ from run to run.
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    const int w = argb.width();
    const int h = argb.height();
    // Mask rows hold one bit per pixel, padded to a multiple of 4 bytes: width 20 gives 4 bytes,
    // width 33 gives 8. A 32x32 icon has 4096 colour bytes plus 128 mask bytes, so 4224.
    const int maskStride = ((w + 31) / 32) * 4;
    const quint32 pixelBytes = static_cast<quint32>(w * h * 4 + maskStride * h);

    QByteArray bytes;
    auto put16 = [&bytes](quint16 v) {
        char b[2];
        qToLittleEndian<quint16>(v, b);
        bytes.append(b, 2);
    };
    auto put32 = [&bytes](quint32 v) {
        char b[4];
        qToLittleEndian<quint32>(v, b);
        bytes.append(b, 4);
    };
    // Icon directory with one entry.
    put16(0);
    // Type 1 marks an icon; the next 1 is the number of entries.
    put16(1);
    put16(1);
    // A size byte of 0 stands for 256 pixels.
    bytes.append(static_cast<char>(w >= 256 ? 0 : w));
    bytes.append(static_cast<char>(h >= 256 ? 0 : h));
    bytes.append('\0'); // no palette
    bytes.append('\0');
    put16(1);  // planes
    put16(32); // bits per pixel
    // The size covers the 40-byte bitmap header, the pixels and the mask; the data starts at 22,
    // after the 6-byte directory header and this 16-byte entry.
    put32(40 + pixelBytes);
    put32(22); // offset of the image data
    // Bitmap header: the height counts the colour rows and the mask rows.
    put32(40);
    put32(static_cast<quint32>(w));
    put32(static_cast<quint32>(h * 2));
    put16(1);
    put16(32);
    put32(0); // uncompressed
    put32(pixelBytes);
    put32(0);
    put32(0);
    put32(0);
    put32(0);
    // Colour rows go bottom-up, as bitmap rows are stored, with each pixel as blue, green, red,
    // alpha.
    for (int y = h - 1; y >= 0; --y) {
        const auto* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            bytes.append(static_cast<char>(qBlue(line[x])));
            bytes.append(static_cast<char>(qGreen(line[x])));
            bytes.append(static_cast<char>(qRed(line[x])));
            bytes.append(static_cast<char>(qAlpha(line[x])));
        }
    }
    // Mask rows follow in the same order; a set bit, filled from the top bit of each byte, marks a
    // fully transparent pixel, so x = 9 sets 0x40 in byte 1.
    for (int y = h - 1; y >= 0; --y) {
        const auto* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        QByteArray mask(maskStride, '\0');
        for (int x = 0; x < w; ++x) {
            if (qAlpha(line[x]) == 0)
                mask[x / 8] = static_cast<char>(mask[x / 8] | (0x80 >> (x % 8)));
        }
        bytes.append(mask);
    }

    // The whole file is built in memory before it is opened; a short write also counts as failure.
    if (!prepareFolder(path, error))
        return false;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(bytes) != bytes.size()) {
        *error = QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

} // namespace art
