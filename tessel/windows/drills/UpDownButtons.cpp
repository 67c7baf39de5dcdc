/*
 * A pair of stacked arrow buttons drawn as one widget. A left press on the upper or lower half
 * emits stepped with +1 or -1 at once, and again while the press is held, first after a pause and
 * then faster. m_held records the pressed half for both painting and repeating, and stop resets
 * it. The widget never takes the focus.
 */
#include "windows/drills/UpDownButtons.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QTimer>

#include <algorithm>

namespace {
constexpr int kFirstRepeatMs = 400;
constexpr int kRepeatMs = 80;
} // namespace

UpDownButtons::UpDownButtons(QWidget* parent)
    : QWidget(parent)
    , m_repeat(new QTimer(this)) {
    setFocusPolicy(Qt::NoFocus);
    // The first timeout comes after kFirstRepeatMs; it then switches the timer to kRepeatMs for
    // the rest of the hold.
    connect(m_repeat, &QTimer::timeout, this, [this] {
        m_repeat->setInterval(kRepeatMs);
        if (m_held != 0)
            Q_EMIT stepped(m_held);
    });
}

// The upper half gets height / 2 rounded down and the lower half the rest, so a height of 21 gives
// rows 0–9 up and 10–20 down.
QRect UpDownButtons::half(int delta) const {
    const int upper = height() / 2;
    return delta > 0 ? QRect(0, 0, width(), upper) : QRect(0, upper, width(), height() - upper);
}

void UpDownButtons::paintEvent(QPaintEvent*) {
    QPainter p(this);
    for (int delta : {1, -1}) {
        QStyleOption option;
        option.initFrom(this);
        option.rect = half(delta);
        option.state |= QStyle::State_Raised;
        if (m_held == delta)
            option.state |= QStyle::State_Sunken;
        style()->drawPrimitive(QStyle::PE_PanelButtonCommand, &option, &p, this);
        // The arrow, a third of the half's height, in the text colour.
        const QRectF r = option.rect;
        const qreal side = std::max<qreal>(4.0, std::min(r.width() * 0.5, r.height() * 0.45));
        const QPointF c = r.center();
        // dy is negative for the up arrow, so its base sits below the centre and its tip above it.
        const qreal dy = delta > 0 ? -side / 4 : side / 4;
        QPolygonF arrow;
        arrow << QPointF(c.x() - side / 2, c.y() - dy) << QPointF(c.x() + side / 2, c.y() - dy)
              << QPointF(c.x(), c.y() + dy * 1.2);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled,
                                   QPalette::ButtonText));
        p.drawPolygon(arrow);
    }
}

void UpDownButtons::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    // Any press outside the upper half counts as the lower one.
    m_held = half(1).contains(event->position().toPoint()) ? 1 : -1;
    update();
    Q_EMIT stepped(m_held);
    m_repeat->start(kFirstRepeatMs);
}

void UpDownButtons::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        stop();
    QWidget::mouseReleaseEvent(event);
}

void UpDownButtons::changeEvent(QEvent* event) {
    // A disabled widget gets no mouse release, so a hold is ended here.
    if (event->type() == QEvent::EnabledChange && !isEnabled())
        stop();
    QWidget::changeEvent(event);
}

void UpDownButtons::stop() {
    m_repeat->stop();
    m_held = 0;
    update();
}
