#pragma once

#include <core/zelxpoint.h>

#include <QChar>

// What the files of the program parser (CProgram) share.

// Millimetres to inches.
constexpr double InchFactor = 0.03937007874015748; // 1 / 25.4
// The axes of a canned cycle's or a thread's moves, as a record's axis mask.
constexpr unsigned short MaskX = 1;
constexpr unsigned short MaskY = 2;
constexpr unsigned short MaskZ = 4;

// A blank or a control character (not the string's end, 0).
inline bool isBlankOrControl(QChar c)
{
    return c.unicode() >= 1 && c.unicode() <= ' ';
}

inline bool isDigit(QChar c)
{
    return c.unicode() >= '0' && c.unicode() <= '9';
}

// `p` moved to the height `z`.
inline ZelXPoint withZ(ZelXPoint p, double z)
{
    p.z = z;
    return p;
}
