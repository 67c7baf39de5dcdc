#pragma once

#include "windows/app/TesselContext.h"

#include <functional>

class QApplication;

// What the program sets on its application object: its name (the windows'
// class for the desktop), and Chinese throughout (Qt's standard texts from
// its Simplified Chinese translation, the Windows font names mapped). No
// display name: the desktop would append it to every window's caption.
void setUpApplication(QApplication& app);

// The whole program: splash, start-up sequence, main window, event loop.
// registerWindows fills the table of the windows the main menu can open
// before the main window shows. quitWhenShown ends the program as soon as the
// main window is up (the start-up benchmark and the smoke test).
int runTessel(int argc, char* argv[], const std::function<void(TesselWindows&)>& registerWindows,
              bool quitWhenShown = false);
