#include "platform/Screen.h"

#include <QGuiApplication>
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
