/*
 * Draws one grid character: each setter stores its value and repaints only when the value changed,
 * and paintEvent fills the background and centres the text in the cell's own colours and font.
 */
#include "windows/drills/GridCell.h"

#include <QPainter>

GridCell::GridCell(QWidget* parent)
    : QWidget(parent) {
    // The cell fills all of itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

GridCell::~GridCell() = default;

void GridCell::setText(const QString& text) {
    // An unchanged value returns early, so re-laying a grid with the same values schedules no
    // repaints.
    if (text == m_text)
        return;
    m_text = text;
    update();
}

void GridCell::setColours(const QColor& text, const QColor& background) {
    if (text == m_textColour && background == m_background)
        return;
    m_textColour = text;
    m_background = background;
    update();
}

void GridCell::setCellFont(const QFont& font) {
    if (font == m_font)
        return;
    m_font = font;
    update();
}

void GridCell::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), m_background);
    painter.setPen(m_textColour);
    painter.setFont(m_font);
    painter.drawText(rect(), Qt::AlignCenter, m_text);
}
