#include "DrillForms.h"
#include "ExerciseLauncher.h"
#include "TesselMain.h"

int main(int argc, char* argv[])
{
    // Every exercise window the main menu can open.
    registerDrillWindows([](const QString& smallName, const QString& largeName,
                            DrillWindowFactory factory) {
        ExerciseLauncher::registerWindow(smallName, largeName, std::move(factory));
    });
    return runTessel(argc, argv);
}
