#pragma once

#include <core/zelxpoint.h>

// A machine point of a program path (nine axes x y z a b c u v w) together with the index of
// the program line it belongs to (-1 for none). A plain value.
struct ZelXNPoint : public ZelXPoint {
    int lineIndex = -1;

    ZelXNPoint() = default;
    ZelXNPoint(double x_, double y_, double z_, int line = -1) : ZelXPoint(x_, y_, z_), lineIndex(line)
    {
    }
    ZelXNPoint(const ZelXPoint &p, int line) : ZelXPoint(p), lineIndex(line) {}
};
