#include "platform/NumLock.h"

#include <QGuiApplication>

#include <X11/XKBlib.h>
#include <X11/keysym.h>

bool TurnNumLockOn() {
    auto* app = qGuiApp;
    if (!app)
        return false;
    auto* x11 = app->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->display())
        return false;
    Display* display = x11->display();
    const unsigned int mask = XkbKeysymToModifiers(display, XK_Num_Lock);
    if (mask == 0)
        return false;
    XkbLockModifiers(display, XkbUseCoreKbd, mask, mask);
    XSync(display, False);
    return true;
}
