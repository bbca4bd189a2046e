#include <cam/dxf/kdxflineweight.h>

namespace
{

// The largest value of each width class 0 to 22; what lies above the last is class 23.
constexpr int upperBounds[] = {2,  6,  10, 13, 15, 18,  21,  26,  31,  36,  44, 51,
                               56, 64, 74, 84, 94, 102, 111, 129, 148, 179, 204};

} // namespace

int KDxfLineWeight::fromDxf(int value)
{
    if (value == -1)
        return ByLayer;
    if (value == -2)
        return ByBlock;
    if (value < 0)
        return Default;
    int widthClass = 0;
    for (int bound : upperBounds) {
        if (value <= bound)
            return widthClass;
        ++widthClass;
    }
    return Width23;
}
