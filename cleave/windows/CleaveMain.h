#pragma once

// The whole program: the data folder, the main window, the event loop.
// quitWhenShown ends the program as soon as the main window is up (used by
// the start-up benchmark and the smoke test).
int runCleave(int argc, char* argv[], bool quitWhenShown = false);
