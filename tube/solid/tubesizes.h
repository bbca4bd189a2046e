#pragma once

#include <cmath>
#include <initializer_list>

// The largest size the tube solids and their tools take, a kilometre in millimetres: the
// modelling library crashes on solids some 1e15 long.
constexpr double maxTubeSize = 1e6;

// The first of `sizes` that is not a number within +-maxTubeSize; null when all are.
inline const double *wildTubeSize(std::initializer_list<double> sizes)
{
    for (const double &size : sizes)
        if (!(std::fabs(size) <= maxTubeSize))
            return &size;
    return nullptr;
}
