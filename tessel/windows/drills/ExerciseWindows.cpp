/*
 * Registers the drill, keypad, game and article windows in the given window table, each group
 * through its own registration call.
 */
#include "windows/drills/ExerciseWindows.h"

#include "windows/drills/ArticleTestWindow.h"
#include "windows/drills/DrillForms.h"
#include "windows/drills/GameWindow.h"
#include "windows/drills/KeypadPracticeWindow.h"

void registerExerciseWindows(TesselWindows& windows) {
    registerDrillWindows(windows);
    registerKeypadWindows(windows);
    registerGameWindows(windows);
    registerArticleWindows(windows);
}
