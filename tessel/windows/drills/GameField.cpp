/*
 * Paints the game model's playfield onto the widget. Each paint fills it black, draws the stars as
 * points batched into three shades by speed, then draws each item in view as a cached static text
 * centred in its place. Model coordinates are scaled to the widget's current size on every paint.
 * The static texts are rebuilt only when the model's deal count changes or a new font resets the
 * prepared deal.
 */
#include "windows/drills/GameField.h"

#include "logic/drills/GameModel.h"

#include "platform/Colours.h"

#include <QElapsedTimer>
#include <QPainter>

namespace {

const std::array<QColor, 3> kStarShades{QColor(0x70, 0x78, 0x88), QColor(0xb8, 0xc0, 0xd0),
                                        QColor(0xff, 0xff, 0xff)};

// Speeds below 15 draw dim, 15 up to 25 mid, and 25 and above bright; a star falling 20 twips a
// tick gets shade 1.
int shadeOf(float speed) {
    // Restarted stars fall 5 to 35 twips a tick, the first ones 10 to 30.
    if (speed < 15)
        return 0;
    if (speed < 25)
        return 1;
    return 2;
}

} // namespace

GameField::GameField(const GameModel& model, QWidget* parent)
    : QWidget(parent)
    , m_model(model) {
    // Every paint covers the whole field: no background erase beforehand.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAutoFillBackground(false);
    for (auto& points : m_starPoints)
        points.reserve(GameModel::kStarCount);
}

GameField::~GameField() = default;

void GameField::setItemFont(const QFont& font) {
    if (font == m_font)
        return;
    m_font = font;
    // Each static text is laid out for one font, so this forces prepareTexts on the next paint.
    m_preparedDeal = -1;
    update();
}

void GameField::prepareTexts() {
    const auto& items = m_model.items();
    // Keeps one static text per model item, indexed alike.
    m_texts.resize(items.size());
    for (size_t i = 0; i < items.size(); ++i) {
        QStaticText& text = m_texts[i];
        text.setText(items[i].text);
        text.setTextFormat(Qt::PlainText);
        text.setPerformanceHint(QStaticText::AggressiveCaching);
        text.prepare(QTransform(), m_font);
    }
    // Recorded so paintEvent re-prepares only after the model deals again.
    m_preparedDeal = m_model.dealCount();
}

void GameField::paintEvent(QPaintEvent*) {
    QElapsedTimer clock;
    if (m_paintTimes)
        clock.start();

    QPainter p(this);
    p.fillRect(rect(), Qt::black);

    const QSize field = m_model.playfield();
    // An empty design size would divide by zero below, so only the black fill shows.
    if (field.isEmpty())
        return;
    // Pixels per twip of the design size, across and down.
    const double sx = double(width()) / field.width();
    const double sy = double(height()) / field.height();

    // Cleared rather than freed, so the capacity reserved in the constructor is reused every tick.
    for (auto& points : m_starPoints)
        points.clear();
    for (const GameModel::Star& star : m_model.stars())
        m_starPoints[size_t(shadeOf(star.speed))].emplace_back(star.x * sx, star.y * sy);
    for (size_t shade = 0; shade < m_starPoints.size(); ++shade) {
        const auto& points = m_starPoints[shade];
        if (points.empty())
            continue;
        // The fastest stars are the nearest: a little larger.
        p.setPen(QPen(kStarShades[shade], shade == 2 ? 2 : 1));
        p.drawPoints(points.data(), int(points.size()));
    }

    // Prepared before drawing so the sizes read below match the current font.
    if (m_model.dealCount() != m_preparedDeal)
        prepareTexts();
    p.setFont(m_font);
    const auto& items = m_model.items();
    for (size_t i = 0; i < items.size() && i < m_texts.size(); ++i) {
        const GameModel::Item& item = items[i];
        if (!m_model.inView(item))
            continue;
        const QSizeF size = m_texts[i].size();
        // The text centred in the item's place.
        const QPointF centre((item.left + item.width / 2.0) * sx,
                             (item.top + item.height / 2.0) * sy);
        p.setPen(Colours::standard(item.colour));
        p.drawStaticText(centre - QPointF(size.width() / 2, size.height() / 2), m_texts[i]);
    }

    if (m_paintTimes)
        m_paintTimes->push_back(clock.nsecsElapsed());
}
