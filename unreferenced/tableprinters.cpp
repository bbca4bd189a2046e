/*
 * Prints two developer tables with printf; the functions share no state.
 */
#include "tableprinters.h"

#include <core/numeric.h>

#include <cmath>
#include <cstdio>

void printSinTable()
{
    std::printf("const uint32_t sinus_table32[] = {\n");
    int column = 0;
    for (int j = 0; j < 512; ++j) {
        // Restarting at 1 counts the entry printed right after the line break.
        if (column == 8) {
            std::printf("\n");
            column = 1;
        } else {
            ++column;
        }
        // For j = 256 the angle is pi / 4 and the entry 0x00B504F3.
        const int value = iround(std::sin(((j * M_PI) * 0.5) * 0.001953125) * 16777216.0);
        std::printf("0x%08X, ", unsigned(value));
    }
    std::printf("\n0x01000000\n};\n");
}

void printPidEmulation()
{
    double setPoint = 0.0;
    double follower = 0.0;
    for (int k = 0; k < 2000; ++k) {
        if (k < 1000)
            setPoint += 1.0;
        const double error = setPoint - follower;
        follower += error / 100.0;
        std::printf("%f  %f  %f \n", setPoint, follower, error);
    }
}
