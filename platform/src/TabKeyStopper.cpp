// The X side of the keyboard filters: kept apart because Xlib's macros
// (KeyPress, None, ...) clash with Qt's names.
#include "platform/KeyboardFilters.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <X11/XKBlib.h>
#include <X11/keysym.h>
#include <xcb/xproto.h>

namespace {

// The keysym an X key code carries in the first group without modifiers,
// from the keymap of the application's X display; 0 without one.
quint32 displayKeysym(quint8 keycode) {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    Display* display = x11 ? x11->display() : nullptr;
    if (!display)
        return 0;
    return quint32(XkbKeycodeToKeysym(display, keycode, 0, 0));
}

} // namespace

TabKeyStopper::TabKeyStopper(std::function<bool()> applies, QObject* parent)
    : QObject(parent)
    , m_applies(std::move(applies))
    , m_keysymOf(displayKeysym) {
    QCoreApplication::instance()->installNativeEventFilter(this);
}

TabKeyStopper::~TabKeyStopper() {
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool TabKeyStopper::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (eventType != "xcb_generic_event_t" || !message)
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    const int type = event->response_type & ~0x80;
    if (type != XCB_KEY_PRESS && type != XCB_KEY_RELEASE)
        return false;
    // Tab with a modifier held goes its usual way: were the key stopped,
    // fcitx5 would see the modifier pressed and released alone, and a lone
    // Shift is its default key for switching input methods, which commits
    // the pending code as typed. The table input method passes Shift+Tab on
    // untouched.
    const auto* key = static_cast<const xcb_key_press_event_t*>(message);
    constexpr quint16 held =
        XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1 | XCB_MOD_MASK_4;
    if (key->state & held)
        return false;
    // Press and release alike: the input method sees neither.
    return m_keysymOf(key->detail) == XK_Tab && stopsTab();
}
