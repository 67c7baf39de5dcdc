#pragma once

class QGuiApplication;

// Forces NumLock on so that keypad digits reach the input method. Works on
// X11 through the XKB lock of the NumLock modifier. Returns whether NumLock
// could be set: false on Wayland, where the compositor owns the keyboard's
// state, and under XWayland, where the compositor undoes such a lock with
// the next key; false on the offscreen platform too. A window that gets false
// should tell the learner to press NumLock when the keypad types nothing.
bool TurnNumLockOn();

// Whether the application runs on an X server that Wayland's compositor
// provides (XWayland names its outputs XWAYLAND0, XWAYLAND1, ...).
bool onXWayland(const QGuiApplication& app);
