// Starts the real program (data folder seeding, pictures, input-method check,
// main window) and ends as soon as the main window is shown.
#include "windows/CleaveMain.h"

int main(int argc, char* argv[]) {
    return runCleave(argc, argv, true);
}
