/*
 * Locks the Num Lock modifier on through the X keyboard extension. It returns false and changes
 * nothing when there is no application, when running under XWayland, when there is no X display,
 * or when no modifier is bound to Num_Lock.
 */
#include "platform/NumLock.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

#include <X11/XKBlib.h>
#include <X11/keysym.h>

// XWayland is recognised by the xcb platform together with any screen whose name starts with
// XWAYLAND.
bool onXWayland(const QGuiApplication& app) {
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return false;
    const auto screens = app.screens();
    return std::any_of(screens.begin(), screens.end(), [](const QScreen* screen) {
        return screen->name().startsWith(QLatin1String("XWAYLAND"));
    });
}

bool TurnNumLockOn() {
    auto* app = qGuiApp;
    if (!app || onXWayland(*app))
        return false;
    auto* x11 = app->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->display())
        return false;
    Display* display = x11->display();
    const unsigned int mask = XkbKeysymToModifiers(display, XK_Num_Lock);
    if (mask == 0)
        return false;
    // Locks exactly the Num Lock bits on; XSync waits until the server has handled the request
    // before returning true.
    XkbLockModifiers(display, XkbUseCoreKbd, mask, mask);
    XSync(display, False);
    return true;
}
