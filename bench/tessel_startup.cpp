// Starts tessel exactly as the program does and ends as soon as the main
// window is shown; bench/startup.sh times it.
#include "windows/app/TesselMain.h"
#include "windows/drills/DrillForms.h"

int main(int argc, char* argv[]) {
    return runTessel(argc, argv, registerDrillWindows, true);
}
