#include <core/systeminfo.h>

unsigned long getTotalSystemMemory()
{
    return 0xFFFFFFFFul;
}

double getFreeDiskSpace()
{
    return 0.0;
}

void updateSpeedBarMaxValue()
{
}
