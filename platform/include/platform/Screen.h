#pragma once

#include <QPoint>

#include <optional>

class QWidget;

// Screen facts the programs choose their window set by.
namespace Screen {

// The primary screen's width in pixels (or the test override).
int width();
// At most 800 pixels wide: the small window set.
bool isSmallScreen();
// Test hook: pretend the screen is this wide (nullopt: ask the real screen).
void setWidthOverride(std::optional<int> width);

} // namespace Screen

// The part of the primary screen a window is centred in.
enum class ScreenArea {
    Available, // without the panels and docks of the desktop
    Whole,     // the whole screen (a splash window)
};

// Moves a top-level window so that its centre is the centre of the primary
// screen's area, then by `offset`. Nothing happens without a screen.
void centreOnScreen(QWidget& window, QPoint offset = {}, ScreenArea area = ScreenArea::Available);

// Moves a top-level window so that its centre is the centre of `owner`'s
// window, kept inside the owner's screen.
void centreOver(QWidget& window, const QWidget& owner);
