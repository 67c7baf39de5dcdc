#pragma once

// Forces NumLock on so that keypad digits reach the input method. Works on
// X11 through the XKB lock of the NumLock modifier; elsewhere (Wayland, the
// offscreen platform) it does nothing and returns false.
bool TurnNumLockOn();
