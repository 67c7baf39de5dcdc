/*
 * Turns a label into a button: left-button press and release become signals, and a click is
 * reported only when a press on this widget ends over it.
 */
#include "windows/app/MenuPicture.h"

#include <QMouseEvent>

MenuPicture::MenuPicture(QWidget* parent)
    : QLabel(parent) {}

MenuPicture::~MenuPicture() = default;

void MenuPicture::showPicture(const QPixmap& picture) {
    if (picture.isNull())
        clear();
    else
        setPixmap(picture);
}

void MenuPicture::mousePressEvent(QMouseEvent* event) {
    // Other buttons are ignored so the event goes on to the parent widget.
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    m_down = true;
    Q_EMIT pressed();
}

void MenuPicture::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    const bool wasDown = m_down;
    m_down = false;
    Q_EMIT released();
    if (wasDown && rect().contains(event->position().toPoint()))
        Q_EMIT clicked();
}

void MenuPicture::enterEvent(QEnterEvent* event) {
    QLabel::enterEvent(event);
    Q_EMIT entered();
}
