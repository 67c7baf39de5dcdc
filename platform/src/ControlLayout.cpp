/*
 * save() records the window's contents size and every child control's geometry once. rescale()
 * then stretches each recorded control by the ratio of the current contents size to that design
 * size.
 */
#include "platform/ControlLayout.h"

#include <QWidget>

#include <cmath>

void ControlLayout::save(QWidget* window) {
    m_designSize = window->contentsRect().size();
    m_places.clear();
    const auto controls = window->findChildren<QWidget*>();
    for (QWidget* control : controls) {
        if (!control->isWindow())
            m_places.insert(control, control->geometry());
    }
}

double ControlLayout::rescale(QWidget* window) {
    // Without a save, or with a zero design size, nothing moves and the factor is 1; this also
    // avoids dividing by zero.
    if (m_designSize.isEmpty())
        return 1.0;
    const QSize now = window->contentsRect().size();
    const double sx = double(now.width()) / m_designSize.width();
    const double sy = double(now.height()) / m_designSize.height();
    const auto controls = window->findChildren<QWidget*>();
    for (QWidget* control : controls) {
        const auto place = m_places.constFind(control);
        if (place == m_places.constEnd())
            continue;
        const QRect& r = *place;
        // Example: a design size of 400×300 and a current size of 600×300 give sx 1.5 and sy 1, so
        // a control at (10, 20, 100×30) goes to (15, 20, 150×30). Controls created after save()
        // are skipped.
        control->setGeometry(int(std::lround(r.x() * sx)), int(std::lround(r.y() * sy)),
                             int(std::lround(r.width() * sx)), int(std::lround(r.height() * sy)));
    }
    return sx;
}

double ControlLayout::rescaleWithoutFlicker(QWidget* window) {
    window->setUpdatesEnabled(false);
    const double sx = rescale(window);
    window->setUpdatesEnabled(true);
    return sx;
}
