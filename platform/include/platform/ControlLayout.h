#pragma once

#include <QHash>
#include <QPointer>
#include <QRect>
#include <QSize>

class QWidget;

// Proportional re-layout of a window designed at one size: save() remembers
// the inner size and every control's place; rescale() moves and sizes each
// control by the window's new size over the saved one.
class ControlLayout {
public:
    void save(QWidget* window);
    // Returns the horizontal factor (the drills scale their fonts by it).
    double rescale(QWidget* window);
    // As rescale(), with the visible controls hidden while they move.
    double rescaleWithoutFlicker(QWidget* window);

    QSize designSize() const { return m_designSize; }

private:
    QSize m_designSize;
    QHash<QWidget*, QRect> m_places;
};
