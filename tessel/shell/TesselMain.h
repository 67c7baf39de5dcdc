#pragma once

// The whole program: splash, start-up sequence, main window, event loop.
// quitWhenShown ends the program as soon as the main window is up (used by
// the start-up benchmark).
int runTessel(int argc, char* argv[], bool quitWhenShown = false);
