#include "windows/drills/ExerciseWindows.h"

#include "windows/drills/DrillForms.h"
#include "windows/drills/Frmplay.h"
#include "windows/drills/Frmtest.h"
#include "windows/drills/frmkeypad1.h"

void registerExerciseWindows(TesselWindows& windows) {
    registerDrillWindows(windows);
    registerKeypadWindows(windows);
    registerGameWindows(windows);
    registerArticleWindows(windows);
}
