#pragma once

#include "windows/app/TesselContext.h"

// Registers every exercise window the main menu can open in the context's
// window table: the program does this before its main window shows, and the
// tests of the menu do the same.
void registerExerciseWindows(TesselWindows& windows);
