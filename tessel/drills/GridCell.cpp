/*
 * A light grid cell that repaints only when its text changes, filling its background and centring
 * its text in palette colours.
 */
#include "GridCell.h"

#include <QPainter>

GridCell::GridCell(QWidget* parent)
    : QWidget(parent) {
    // The cell fills all of itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

GridCell::~GridCell() = default;

void GridCell::setText(const QString& text) {
    // Setting the same text again returns here, so no repaint is scheduled.
    if (text == m_text)
        return;
    m_text = text;
    update();
}

void GridCell::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Window));
    painter.setPen(palette().color(QPalette::WindowText));
    painter.setFont(font());
    painter.drawText(rect(), Qt::AlignCenter, m_text);
}
