#pragma once

#include <QString>

#include <cmath>

// What several files of the tube model share. The library compiles in unity batches, so a
// constant or helper two files need has its one home here.

// The line end of the printed programs.
const QString LineEnd = QStringLiteral("\r\n");

// An angle in degrees.
inline double inDegrees(double radians)
{
    return radians * 180.0 / M_PI;
}
