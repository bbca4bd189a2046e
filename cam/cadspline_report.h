#pragma once

#include <cam/camlogging.h>

// Shared by CADSpline's numeric routines.

// The first lines of a refused call: a blank line and "ROUTINE - Fatal error!".
inline void cadSplineFatal(const char *routine)
{
    qCDebug(lcCam) << "";
    qCDebug(lcCam).noquote() << routine << "- Fatal error!";
}

// The 0-based interval i of the ascending knots t (n >= 2) with t[i] <= tval < t[i + 1],
// clamped to 0 .. n - 2 beyond the ends.
inline int cadSplineInterval(int n, const double *t, double tval)
{
    for (int i = 0; i < n - 2; ++i) {
        if (tval < t[i + 1])
            return i;
    }
    return n - 2;
}
