/*
 * Writes the segmentation program's resources under resourceDir: a backdrop and two button faces
 * as JPEG, then the button, menu, pointer and program icons. Each write is chained, so the first
 * failure stops the run and returns false with its message in *error.
 */
#include "CleaveArt.h"

#include "ArtKit.h"
#include "Pictograms.h"

#include <QPainter>

namespace art {

namespace {

// The window background: a fresh mint-to-sky wash with faint bubbles, and a
// ribbon of word pills along the bottom in the test's alternating colours.
QImage renderBackground() {
    const int w = 800;
    const int h = 600;
    // An empty motif leaves only bubbles, and the fixed seed keeps them in the same places on
    // every build.
    QImage image =
        renderBackdrop(w, h, QColor(0xf3, 0xfb, 0xf7), QColor(0xe1, 0xee, 0xf9), QString(), 0xc1ea);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    // Pill widths repeat every 12 pills and colours alternate between sky and peach: the first
    // pill starts at x = 24, spans 64, and the next starts at 98. The last pill is cut so it ends
    // 24 pixels before the right edge.
    const int widths[] = {64, 40, 88, 52, 40, 76, 64, 40, 88, 52, 70, 46};
    qreal x = 24;
    int i = 0;
    while (x < w - 24) {
        QColor c = (i % 2 == 0) ? colour::sky : colour::peach;
        c.setAlpha(46);
        p.setBrush(c);
        const qreal pill = widths[i % 12];
        p.drawRoundedRect(QRectF(x, h - 46, qMin(pill, w - 24 - x), 20), 10, 10);
        x += pill + 10;
        ++i;
    }
    return image;
}

QImage scaledIcon(const QImage& source, int size) {
    return source.scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

} // namespace

TileIcon cleaveAppIcon() {
    return pictogramTile(colour::mint, Pictogram::Split);
}

bool writeCleaveArt(const QString& resourceDir, QString* error) {
    const QString jpgDir = resourceDir + QStringLiteral("/jpg/");
    const QString iconDir = resourceDir + QStringLiteral("/icons/");
    if (!saveJpeg(renderBackground(), jpgDir + QStringLiteral("101.jpg"), error) ||
        !saveJpeg(renderButtonFace(96, 34, colour::mint, ButtonState::Normal),
                  jpgDir + QStringLiteral("102.jpg"), error) ||
        !saveJpeg(renderButtonFace(96, 34, colour::mint, ButtonState::Disabled),
                  jpgDir + QStringLiteral("103.jpg"), error))
        return false;

    // The main window's four picture buttons; the first three also give the
    // small menu pictures.
    const TileIcon buttons[4] = {
        pictogramTile(colour::sky, Pictogram::Keypad),
        pictogramTile(colour::mint, Pictogram::Split),
        pictogramTile(colour::lemon, Pictogram::Question),
        pictogramTile(colour::peach, Pictogram::Door),
    };
    // Each of the four buttons gets a 64-pixel icon; only the first three also get a 16-pixel menu
    // icon, scaled down from a 64-pixel render.
    for (int i = 0; i < 4; ++i) {
        const QImage big = renderTileIcon(buttons[i], 64, false);
        if (!saveIco(big, iconDir + QStringLiteral("image1_%1.ico").arg(i), error))
            return false;
        if (i < 3 && !saveIco(scaledIcon(renderTileIcon(buttons[i], 64, false), 16),
                              iconDir + QStringLiteral("menu_%1.ico").arg(i), error))
            return false;
    }
    const TileIcon app = cleaveAppIcon();
    // The program icon is rendered at 16, 32 and 48 pixels and passed to saveIco as one list for
    // app.ico.
    return saveIco(renderHand(32), iconDir + QStringLiteral("127.ico"), error) &&
           saveIco({renderTileIcon(app, 16, false), renderTileIcon(app, 32, false),
                    renderTileIcon(app, 48, false)},
                   iconDir + QStringLiteral("app.ico"), error);
}

} // namespace art
