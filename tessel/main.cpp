#include "windows/app/TesselMain.h"
#include "windows/codebook/MaintWindows.h"
#include "windows/drills/ExerciseWindows.h"
#include "windows/progress/WeakItemsWindow.h"

#include "platform/TestHook.h"

#include <QtGlobal>

int main(int argc, char* argv[]) {
    // Inert unless the end-to-end tests ask for it.
    TestHook::armFromEnvironment();
    // Test hook for the smoke test: end as soon as the main window shows.
    const bool quitWhenShown = qEnvironmentVariableIsSet("TESSEL_QUIT_WHEN_SHOWN");
    // Every exercise and tool window the main menu can open.
    return runTessel(
        argc, argv,
        [](TesselWindows& windows) {
            registerExerciseWindows(windows);
            MaintWindows::registerWindows(windows);
            registerProgressWindows(windows);
        },
        quitWhenShown);
}
