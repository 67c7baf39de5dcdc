#include "DrillForms.h"
#include "ExerciseLauncher.h"
#include "TesselMain.h"

#include "platform/TestHook.h"

int main(int argc, char* argv[])
{
    // Inert unless the end-to-end tests ask for it.
    TestHook::armFromEnvironment();
    // Every exercise window the main menu can open.
    registerDrillWindows([](const QString& smallName, const QString& largeName,
                            DrillWindowFactory factory) {
        ExerciseLauncher::registerWindow(smallName, largeName, std::move(factory));
    });
    return runTessel(argc, argv);
}
