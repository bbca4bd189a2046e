#pragma once

#include <QString>

// The tube job's Z work zero. Each contour declares the torch on the tube's surface with G92,
// which moves the active system's Z offset by the lift less the cut height. The job keeps the
// operator's Z offset at its start and writes it back after each contour that moved it, so
// that every contour starts from the zero the operator set, as the first one does.
namespace TubeWorkZero
{

// The G-variables of the work systems: the active one's number, and Z of system k at
// WorkOffsetZ + SystemStride * k (mm).
constexpr int ActiveSystem = 5220;
constexpr int WorkOffsetZ = 5203;
constexpr int SystemStride = 20;
// A common variable no profile macro uses, holding the Z offset the job found (mm).
constexpr int KeptZeroVariable = 190;

// "#190=#[5203+20*#5220] (Keep Z Work Zero)" with the line end.
inline QString keepLine()
{
    return QStringLiteral("#%1=#[%2+%3*#%4] (Keep Z Work Zero)\r\n")
        .arg(KeptZeroVariable)
        .arg(WorkOffsetZ)
        .arg(SystemStride)
        .arg(ActiveSystem);
}

// "G10 L2 P#5220 Z#190 (Restore Z Work Zero)" with the line end.
inline QString restoreLine()
{
    return QStringLiteral("G10 L2 P#%1 Z#%2 (Restore Z Work Zero)\r\n")
        .arg(ActiveSystem)
        .arg(KeptZeroVariable);
}

// True for a program line that sets the present Z (a G92 naming Z).
inline bool setsZ(const QString &line)
{
    const int at = line.indexOf(QLatin1String("G92"));
    return at >= 0 && line.indexOf(QLatin1Char('Z'), at + 3) > at;
}

} // namespace TubeWorkZero
