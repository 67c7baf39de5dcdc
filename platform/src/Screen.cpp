/*
 * Screen width comes from an override when one is set, otherwise from the primary screen, or 1024
 * when there is no screen; a width of 800 or less counts as small. centreOnScreen centres a window
 * on the whole or the available area of the primary screen, moved by an offset. centreOver centres
 * a window on its owner's window and keeps it inside that screen's available area.
 */
#include "platform/Screen.h"

#include <algorithm>

#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QWidget>

namespace {
std::optional<int> g_widthOverride;
}

namespace Screen {

int width() {
    if (g_widthOverride)
        return *g_widthOverride;
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().width() : 1024;
}

bool isSmallScreen() {
    return width() <= 800;
}

void setWidthOverride(std::optional<int> width) {
    g_widthOverride = width;
}

} // namespace Screen

void centreOnScreen(QWidget& window, QPoint offset, ScreenArea area) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect region =
        area == ScreenArea::Whole ? screen->geometry() : screen->availableGeometry();
    window.move(region.center() - window.rect().center() + offset);
}

void centreOver(QWidget& window, const QWidget& owner) {
    const QWidget* ownerWindow = owner.window();
    const QRect around = ownerWindow->frameGeometry();
    QRect place = window.frameGeometry();
    place.moveCenter(around.center());
    if (const QScreen* screen = ownerWindow->screen()) {
        const QRect area = screen->availableGeometry();
        // Right and bottom are pulled in before left and top, so a window larger than the area
        // ends up at the area's top-left corner.
        place.moveRight(std::min(place.right(), area.right()));
        place.moveBottom(std::min(place.bottom(), area.bottom()));
        place.moveLeft(std::max(place.left(), area.left()));
        place.moveTop(std::max(place.top(), area.top()));
    }
    window.move(place.topLeft());
}
