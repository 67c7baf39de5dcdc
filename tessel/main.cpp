#include "TesselMain.h"

int main(int argc, char* argv[])
{
    return runTessel(argc, argv);
}
