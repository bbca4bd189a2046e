#include <tube/model/kontour3d.h>

#include <tube/model/part3d_print_data_t.h>
#include <tube/model/tubebubblesort.h>
#include <tube/model/tubelogging.h>

#include <algorithm>
#include <cmath>

void Kontour3d::sortMitterList()
{
    tubeBubbleSort(mitterList, [](const mitter_incline_t &m) { return m.angle; });
}

double Kontour3d::getMitterB(double angle) const
{
    if (mitterList.isEmpty())
        return 0.0;
    // The print record is filled just before the program is written; a wall of no thickness
    // has no slope to follow, and dividing by it would send inf or NaN to the B axis.
    const double thickness = printData ? printData->thickness : 0.0;
    if (!(thickness > 0.0)) {
        qCDebug(lcTube) << "ERROR::getMitterB()::THICKNESS::" << thickness;
        return 0.0;
    }

    const double a = tubeFullTurn(angle);
    if (!std::isfinite(a)) {
        qCDebug(lcTube) << "ERROR::getMitterB(" << angle << ")";
        return 0.0;
    }
    const int n = mitterList.size();
    int c = 0;
    while (c < n && mitterList.at(c).angle < a)
        ++c;

    double deltaX = 0.0;
    if (c == n) {
        qCDebug(lcTube) << "ERROR::getMitterB(" << a << ")";
        deltaX = mitterList.last().deltaX;
    } else {
        const mitter_incline_t &next = mitterList.at(c);
        const mitter_incline_t &prev = mitterList.at(c > 0 ? c - 1 : n - 1);
        const double f = tubeHalfTurn(next.angle - prev.angle);
        if (std::fabs(f) < 1e-5)
            deltaX = 0.5 * (prev.deltaX + next.deltaX);
        else
            deltaX = prev.deltaX + (next.deltaX - prev.deltaX) * tubeHalfTurn(a - prev.angle) / f;
    }
    const double limit = 0.7853981633974483;
    return std::clamp(std::atan(deltaX / thickness), -limit, limit);
}
