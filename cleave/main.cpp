#include "CleaveMain.h"

int main(int argc, char* argv[]) {
    return runCleave(argc, argv);
}
