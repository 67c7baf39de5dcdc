/*
 * Registers each family of exercise windows with the window registry, in this order: drills,
 * keypad, games, article tests.
 */
#include "ExerciseWindows.h"

#include "DrillForms.h"
#include "Frmplay.h"
#include "Frmtest.h"
#include "frmkeypad1.h"

void registerExerciseWindows(TesselWindows& windows) {
    registerDrillWindows(windows);
    registerKeypadWindows(windows);
    registerGameWindows(windows);
    registerArticleWindows(windows);
}
