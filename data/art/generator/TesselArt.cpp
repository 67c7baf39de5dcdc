/*
 * Renders the teaching program's pictures, icons and sounds with QPainter and writes them as GIF,
 * JPEG, ICO, PNG and WAV files whose names are mostly numeric resource ids. Small renderers in the
 * anonymous namespace each turn one description (SectionFace, Key, ItemIcon) or a fixed layout
 * into a QImage. writeTesselArt walks tables of these descriptions and renders each one in its
 * plain and selected or pressed form. It saves the results under the gif/, jpg/, icons/ and
 * sounds/ folders of resourceDir and in imagesDir. It stops at the first saver that reports
 * failure and returns false, and it hands the same `error` pointer to every saver.
 */
#include "TesselArt.h"

#include "ArtKit.h"
#include "GifWriter.h"
#include "Pictograms.h"
#include "WavWriter.h"

#include <QPainter>

#include <array>
#include <vector>

namespace art {

namespace {

// Colour of the keypad panel the key pictures sit on, so that adjacent keys
// read as one keypad.
const QColor kKeypadPanel{0xdd, 0xe6, 0xf0};

// One main-menu section button, drawn in two faces. normalId and selectedId become the file names
// of the plain and the selected face.
struct SectionFace {
    int normalId;
    int selectedId;
    QColor colour;
    Pictogram pictogram;
    QString glyph; // drawn instead of the pictogram when set
};

// Draws on a 100x76 white image around an 80x64 card at (10, 5). A selected face gets a halo, a
// solid card in the section colour and white ink. A plain face gets a drop shadow, a card mixed
// 90% toward white, and the section colour darkened as ink.
QImage renderSectionFace(const SectionFace& face, bool selected) {
    const int w = 100;
    const int h = 76;
    QImage image = newImage(w, h, Qt::white);
    QPainter p(&image);
    p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    const QRectF card(10, 5, 80, 64);
    const qreal radius = 18;
    QColor ink;
    if (selected) {
        // A soft halo in the section colour marks the chosen section.
        p.setPen(Qt::NoPen);
        // Rings are drawn from the largest inward. At i = 4 the ring reaches 7.2 px past the card
        // on each side and 4.4 px above and below, with radius 24. The inner rings overlap it, so
        // the alpha-28 layers deepen toward the card edge.
        for (int i = 4; i >= 1; --i) {
            QColor halo = face.colour;
            halo.setAlpha(28);
            p.setBrush(halo);
            p.drawPath(
                roundedRect(card.adjusted(-i * 1.8, -i * 1.1, i * 1.8, i * 1.1), radius + i * 1.5));
        }
        drawCard(p, card, radius, face.colour.lighter(120), face.colour);
        ink = Qt::white;
    } else {
        drawShadow(p, card, radius, 3, 45);
        drawCard(p, card, radius, mix(face.colour, Qt::white, 0.9),
                 mix(face.colour, Qt::white, 0.72));
        ink = face.colour.darker(118);
    }
    // A set glyph replaces the pictogram. The extra colour passed to drawText is the darkened
    // section colour when selected and transparent otherwise.
    if (face.glyph.isEmpty()) {
        drawPictogram(p, face.pictogram, card.center(), 40, ink);
    } else {
        drawText(p, card.adjusted(0, -2, 0, 0), face.glyph, kaiFont(46, true), ink,
                 selected ? face.colour.darker(150) : QColor(Qt::transparent));
    }
    return image;
}

// One keypad key. The two ids name its plain and pressed JPEG files, and columns and rows let it
// span several key units.
struct Key {
    int normalId;
    int pressedId;
    QString label;
    QString sub;
    int columns = 1; // width in key units
    int rows = 1;    // height in key units
    bool led = false;
};

QImage renderKey(const Key& key, bool pressed) {
    constexpr int unit = 48;
    constexpr int gap = 4;
    // A span of n units includes the n - 1 gaps between them. So a 2-unit key is 2*48 + 4 = 100
    // px, the same width as two single keys and the gap between them.
    const int w = key.columns * unit + (key.columns - 1) * gap;
    const int h = key.rows * unit + (key.rows - 1) * gap;
    QImage image = newImage(w, h, kKeypadPanel);
    QPainter p(&image);
    p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    const qreal radius = 10;
    // The cap is inset 3 px at the sides and 2 px at the top, and it stops 5 px above the bottom.
    // This leaves room for the skirt, which is the cap shifted down 3 px.
    QRectF cap(3, 2, w - 6, h - 7);
    if (pressed) {
        // A pressed cap moves down into the skirt's place and no skirt is drawn, so the key looks
        // pushed into the panel.
        cap.translate(0, 3);
        drawCard(p, cap, radius, mix(colour::sky, Qt::white, 0.55),
                 mix(colour::sky, Qt::white, 0.35));
    } else {
        // The darker skirt below the cap makes the key stand up from the panel.
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xb4, 0xc3, 0xd4));
        p.drawPath(roundedRect(cap.translated(0, 3), radius));
        drawCard(p, cap, radius, Qt::white, QColor(0xe9, 0xef, 0xf6));
    }
    const QColor ink = pressed ? colour::sky.darker(170) : colour::ink;
    const bool tall = key.rows > 1;
    const QRectF face = cap.adjusted(2, 2, -2, -2);
    // Labels longer than one UTF-16 unit, such as "Num" or "Enter", get 12 px so they fit; single
    // characters get 21 px.
    const qreal labelSize = key.label.size() > 1 ? 12 : 21;
    QRectF labelBox = face;
    if (!key.sub.isEmpty())
        labelBox.setBottom(face.top() + face.height() * (tall ? 0.5 : 0.66));
    drawText(p, labelBox, key.label, sansFont(labelSize, true), ink);
    if (!key.sub.isEmpty()) {
        QRectF subBox = face;
        // On a single key (cap height 41, face from y 4 to 41), the label box ends at 4 + 37*0.66
        // = 28.42. The sub box then starts 4 px higher at 24.42, and its height 37 - 24.42 + 4 =
        // 16.58 brings it down exactly to the face bottom at 41.
        subBox.setTop(labelBox.bottom() - (tall ? 0 : 4));
        subBox.setHeight(tall ? 20 : face.height() - labelBox.height() + 4);
        drawText(p, subBox, key.sub, sansFont(9, false), mix(ink, Qt::white, 0.35));
    }
    // The status light sits 6.5 px inside the cap's top-right corner and is brighter on the
    // pressed face.
    if (key.led) {
        const QPointF at(cap.right() - 6.5, cap.top() + 6.5);
        p.setPen(QPen(QColor(0x3e, 0x9a, 0x6e), 1));
        p.setBrush(pressed ? QColor(0x6c, 0xe0, 0x9e) : QColor(0xa8, 0xd8, 0xbd));
        p.drawEllipse(at, 2.6, 2.6);
    }
    return image;
}

// A 64x84 code tile showing one digit. An empty string gives the blank tile.
QImage renderDigitCard(const QString& digit) {
    const int w = 64;
    const int h = 84;
    QImage image = newImage(w, h, colour::window);
    QPainter p(&image);
    p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    const QRectF card(4, 3, w - 8, h - 9);
    drawShadow(p, card, 12, 3, 50);
    drawCard(p, card, 12, Qt::white, QColor(0xf1, 0xf6, 0xfb));
    if (digit.isEmpty()) {
        // The blank tile: a faint dash where a digit will appear.
        p.setPen(QPen(mix(colour::sky, Qt::white, 0.55), 3, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(card.center().x() - 10, card.center().y()),
                   QPointF(card.center().x() + 10, card.center().y()));
    } else {
        drawText(p, card.adjusted(0, 1, 0, 0), digit, sansFont(46, true), colour::sky.darker(165),
                 QColor(0x6f, 0xa8, 0xdc, 60));
    }
    return image;
}

// A blank 600x340 card for instruction text. Four small translucent tiles run rightward from the
// top-left corner, and four run leftward from the bottom-right corner.
QImage renderInstructionPanel() {
    const int w = 600;
    const int h = 340;
    QImage image = newImage(w, h, colour::window);
    QPainter p(&image);
    p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    const QRectF card(8, 6, w - 16, h - 16);
    drawShadow(p, card, 22, 5, 55);
    drawCard(p, card, 22, colour::paper, mix(colour::paper, colour::lemon, 0.12));
    // Corner decorations: a few tiny tiles in the suite's colours.
    const QColor dots[4] = {colour::sky, colour::mint, colour::lemon, colour::peach};
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 4; ++i) {
        QColor c = dots[i];
        c.setAlpha(150);
        p.setBrush(c);
        p.drawRoundedRect(QRectF(card.right() - 30 - i * 16, card.bottom() - 22, 11, 11), 3, 3);
        p.drawRoundedRect(QRectF(card.left() + 19 + i * 16, card.top() + 12, 11, 11), 3, 3);
    }
    return image;
}

// The fixed seed makes the backdrop identical on every run. The pictogram, title and two text
// lines are then stacked down the 480x300 image.
QImage renderSplash() {
    QImage image = renderBackdrop(480, 300, QColor(0xf6, 0xfa, 0xff), QColor(0xdf, 0xec, 0xf8),
                                  QString(), 0x51a5);
    QPainter p(&image);
    p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    drawPictogram(p, Pictogram::Mosaic, QPointF(240, 92), 96, colour::ink);
    drawTitle(p, QRectF(0, 150, 480, 56), QStringLiteral("Tessel"), QStringLiteral("输入法第四版"),
              40, colour::ink, QColor(255, 255, 255, 200));
    drawText(p, QRectF(0, 204, 480, 36), QStringLiteral("教 学 系 统"), kaiFont(26, true),
             colour::sky.darker(140));
    drawText(p, QRectF(0, 252, 480, 30), QStringLiteral("正在准备练习，请稍候……"), mingFont(14),
             mix(colour::ink, Qt::white, 0.3));
    return image;
}

// A warm 400x260 backdrop with 18 translucent stars scattered along its top edge.
QImage renderResultBackground() {
    QImage image = renderBackdrop(400, 260, QColor(0xff, 0xfb, 0xf0), QColor(0xfd, 0xec, 0xd8),
                                  QString(), 0x7e57);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor confetti[4] = {colour::sky, colour::mint, colour::rose, colour::lemon};
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 18; ++i) {
        QColor c = confetti[i % 4];
        c.setAlpha(110);
        p.setBrush(c);
        // Positions wrap by modulo, so the stars stay within x 14..393 and y 10..43. For example,
        // i = 2 lands at (14 + 106, 10 + 74 % 34) = (120, 16) in the third confetti colour. The
        // last starPath argument grows by 17 for each star.
        p.drawPath(starPath(QPointF(14 + (i * 53) % 380, 10 + (i * 37) % 34), 6, 2.6, i * 17.0));
    }
    return image;
}

// A 260x72 banner with the mosaic pictogram on the left and the title, subtitle and tagline to its
// right.
QImage renderLogo() {
    QImage image = newImage(260, 72);
    QPainter p(&image);
    p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    drawPictogram(p, Pictogram::Mosaic, QPointF(36, 36), 58, colour::ink);
    drawTitle(p, QRectF(72, 4, 188, 40), QStringLiteral("Tessel"), QStringLiteral("输入法"), 30,
              colour::ink, QColor(0, 0, 0, 30));
    drawText(p, QRectF(72, 42, 188, 26), QStringLiteral("第四版 · 教学系统"), kaiFont(17, true),
             colour::sky.darker(140));
    return image;
}

// Pairs a menu-item id, which becomes the icon file name, with the tile it shows.
struct ItemIcon {
    int id;
    TileIcon look;
};

std::vector<ItemIcon> itemIcons() {
    // Builds a tile that shows a large character and a badge. The rainbow tile is set up
    // separately because only it sets rainbowGlyph and carries no badge.
    auto glyph = [](const QColor& c, const QString& g, BadgeShape b, const QString& t) {
        TileIcon icon;
        icon.colour = c;
        icon.glyph = g;
        icon.badge = b;
        icon.badgeText = t;
        return icon;
    };
    TileIcon rainbow;
    rainbow.colour = colour::lavender;
    rainbow.glyph = QStringLiteral("彩");
    rainbow.rainbowGlyph = true;

    const QString zi = QStringLiteral("字");
    const QString ci = QStringLiteral("词");
    return {
        {101, pictogramTile(colour::sky, Pictogram::Keypad, BadgeShape::None)},
        {103, pictogramTile(colour::rose, Pictogram::Keypad, BadgeShape::Star)},
        {104, rainbow},
        {108, glyph(colour::mint, QStringLiteral("笔"), BadgeShape::Circle, QStringLiteral("形"))},
        {109, glyph(colour::lemon, zi, BadgeShape::Key, QStringLiteral("1"))},
        {110, glyph(colour::lemon, ci, BadgeShape::Key, QStringLiteral("2"))},
        {111, glyph(colour::lemon, ci, BadgeShape::Key, QStringLiteral("1"))},
        {112, glyph(colour::mint, zi, BadgeShape::Circle, QStringLiteral("<4"))},
        {113, glyph(colour::lemon, zi, BadgeShape::Key, QStringLiteral("2"))},
        {115, glyph(colour::peach, ci, BadgeShape::Circle, QStringLiteral("2"))},
        {116, glyph(colour::peach, ci, BadgeShape::Circle, QStringLiteral("3"))},
        {117, glyph(colour::peach, ci, BadgeShape::Circle, QStringLiteral("4"))},
        {118, glyph(colour::peach, ci, BadgeShape::Circle, QStringLiteral("多"))},
        {124, pictogramTile(colour::lavender, Pictogram::Paper, BadgeShape::None)},
        {125, glyph(colour::rose, QStringLiteral("游"), BadgeShape::Star, QString())},
        {140, glyph(colour::mint, zi, BadgeShape::Circle, QStringLiteral("4"))},
        {141, glyph(colour::mint, zi, BadgeShape::Circle, QStringLiteral("进"))},
    };
}

// Decimal form of an id, used to build every numbered file name.
QString num(int id) {
    return QString::number(id);
}

} // namespace

// The mosaic pictogram on a window-coloured tile with no badge. It is shared by app.ico and the
// desktop icon theme.
TileIcon tesselAppIcon() {
    return pictogramTile(colour::window, Pictogram::Mosaic);
}

bool writeTesselArt(const QString& resourceDir, const QString& imagesDir, QString* error) {
    // Each folder path ends in a slash so that file names can be appended directly.
    const QString gifDir = resourceDir + QStringLiteral("/gif/");
    const QString jpgDir = resourceDir + QStringLiteral("/jpg/");
    const QString iconDir = resourceDir + QStringLiteral("/icons/");
    const QString soundDir = resourceDir + QStringLiteral("/sounds/");
    const QString images = imagesDir + QLatin1Char('/');

    // Section buttons of the main menu: 101/102 keypad, 103/104 training,
    // 105/106 test, 107/108 exit (normal face, selected face).
    const SectionFace faces[] = {
        {101, 102, colour::sky, Pictogram::Keypad, QString()},
        {103, 104, colour::mint, Pictogram::Keypad, QStringLiteral("字")},
        {105, 106, colour::lavender, Pictogram::Paper, QString()},
        {107, 108, colour::peach, Pictogram::Door, QString()},
    };
    // Each section writes its plain and selected face. Both go to the resource gif folder and the
    // images folder under the same name.
    for (const SectionFace& face : faces) {
        for (bool selected : {false, true}) {
            const QImage image = renderSectionFace(face, selected);
            const QString name =
                num(selected ? face.selectedId : face.normalId) + QStringLiteral(".gif");
            if (!saveGif(image, gifDir + name, error) || !saveGif(image, images + name, error))
                return false;
        }
    }

    // Keypad keys, normal and pressed (the Enter key's pressed face is 138).
    const Key keys[] = {
        {109, 110, QStringLiteral("Num"), QStringLiteral("Lock"), 1, 1, true},
        {111, 112, QStringLiteral("1"), QStringLiteral("End")},
        {113, 114, QStringLiteral("2"), QStringLiteral("↓")},
        {115, 116, QStringLiteral("3"), QStringLiteral("PgDn")},
        {117, 118, QStringLiteral("4"), QStringLiteral("←")},
        {119, 120, QStringLiteral("5"), QString()},
        {121, 122, QStringLiteral("6"), QStringLiteral("→")},
        {123, 124, QStringLiteral("7"), QStringLiteral("Home")},
        {125, 126, QStringLiteral("8"), QStringLiteral("↑")},
        {127, 128, QStringLiteral("9"), QStringLiteral("PgUp")},
        {129, 130, QStringLiteral("/"), QString()},
        {131, 132, QStringLiteral("*"), QString()},
        {133, 134, QStringLiteral("−"), QString()},
        {135, 136, QStringLiteral("+"), QString(), 1, 2},
        {137, 138, QStringLiteral("Enter"), QString(), 1, 2},
        {139, 140, QStringLiteral("."), QStringLiteral("Del")},
        {141, 142, QStringLiteral("0"), QStringLiteral("Ins"), 2, 1},
    };
    // The plain and pressed JPEGs are written per key. The pressed face is rendered from the same
    // description with the cap shifted down.
    for (const Key& key : keys) {
        if (!saveJpeg(renderKey(key, false), jpgDir + num(key.normalId) + QStringLiteral(".jpg"),
                      error) ||
            !saveJpeg(renderKey(key, true), jpgDir + num(key.pressedId) + QStringLiteral(".jpg"),
                      error))
            return false;
    }

    // Large digits 0-9 for the six code positions, and the blank tile.
    for (int d = 0; d <= 9; ++d) {
        // Digits 0..9 become 143.jpg..152.jpg. The blank tile is 158, because 153 to 157 are taken
        // by the button faces, the backdrop and the panel below.
        if (!saveJpeg(renderDigitCard(num(d)), jpgDir + num(143 + d) + QStringLiteral(".jpg"),
                      error))
            return false;
    }
    if (!saveJpeg(renderDigitCard(QString()), jpgDir + QStringLiteral("158.jpg"), error))
        return false;

    // Button faces, page background, instruction panel.
    if (!saveJpeg(renderButtonFace(96, 34, colour::sky, ButtonState::Normal),
                  jpgDir + QStringLiteral("153.jpg"), error) ||
        !saveJpeg(renderButtonFace(96, 34, colour::sky, ButtonState::Pressed),
                  jpgDir + QStringLiteral("154.jpg"), error) ||
        !saveJpeg(renderButtonFace(96, 34, colour::sky, ButtonState::Disabled),
                  jpgDir + QStringLiteral("157.jpg"), error) ||
        !saveJpeg(renderBackdrop(1000, 720, QColor(0xf5, 0xf9, 0xfe), QColor(0xe2, 0xed, 0xf8),
                                 QStringLiteral("0123456789"), 0x155),
                  jpgDir + QStringLiteral("155.jpg"), error) ||
        !saveJpeg(renderInstructionPanel(), jpgDir + QStringLiteral("156.jpg"), error) ||
        !saveJpeg(renderSplash(), jpgDir + QStringLiteral("splash.jpg"), error) ||
        !saveJpeg(renderResultBackground(), jpgDir + QStringLiteral("result.jpg"), error))
        return false;

    // Icons: the main-menu items (resource, plus normal and pressed files in
    // the images folder), the result animation, the hand pointer, the article
    // test's marker and the program icon.
    for (const ItemIcon& item : itemIcons()) {
        // Ids are unique only within a folder. icons/119.ico is the first cheer star, while
        // jpg/119.jpg is the "5" key.
        const QImage normal = renderTileIcon(item.look, 48, false);
        const QImage pressed = renderTileIcon(item.look, 48, true);
        // For id 101, this writes icons/101.ico and ICO101.ico from the plain render, and
        // ICO101_1.ico from the pressed one.
        if (!saveIco(normal, iconDir + num(item.id) + QStringLiteral(".ico"), error) ||
            !saveIco(normal, images + QStringLiteral("ICO") + num(item.id) + QStringLiteral(".ico"),
                     error) ||
            !saveIco(pressed,
                     images + QStringLiteral("ICO") + num(item.id) + QStringLiteral("_1.ico"),
                     error))
            return false;
    }
    // The five cheer-star phases become 119.ico..123.ico, played in order as the result animation.
    for (int phase = 0; phase < 5; ++phase) {
        if (!saveIco(renderCheerStar(48, phase),
                     iconDir + num(119 + phase) + QStringLiteral(".ico"), error))
            return false;
    }
    // The three marker phases become 129.ico..131.ico, which blink in turn.
    for (int phase = 0; phase < 3; ++phase) {
        if (!saveIco(renderMarker(32, phase), iconDir + num(129 + phase) + QStringLiteral(".ico"),
                     error))
            return false;
    }
    const TileIcon app = tesselAppIcon();
    // app.ico receives three renders, at 16, 32 and 48 px, each drawn at its own size rather than
    // scaled from one image.
    if (!saveIco(renderHand(32), iconDir + QStringLiteral("127.ico"), error) ||
        !saveIco({renderTileIcon(app, 16, false), renderTileIcon(app, 32, false),
                  renderTileIcon(app, 48, false)},
                 iconDir + QStringLiteral("app.ico"), error) ||
        !savePng(renderLogo(), images + QStringLiteral("logo.png"), error))
        return false;

    // The && chain stops at the first sound that fails to save. The function's result is then the
    // outcome of the last save it attempted.
    return saveBytes(launchSound(), soundDir + QStringLiteral("SOUND.wav"), error) &&
           saveBytes(clickSound(), soundDir + QStringLiteral("WAV.wav"), error) &&
           saveBytes(completeSound(), soundDir + QStringLiteral("COMPLETE.wav"), error);
}

} // namespace art
