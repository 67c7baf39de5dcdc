#include "windows/CleaveMain.h"

#include "platform/TestHook.h"

int main(int argc, char* argv[]) {
    // Inert unless the end-to-end tests ask for it.
    TestHook::armFromEnvironment();
    return runCleave(argc, argv);
}
