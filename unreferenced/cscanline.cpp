/*
 * Stores a scan profile in rising x and unrolls it: each point gets a station, its distance along
 * the surface from a fixed reference point. Points go in through AddScanPoint, CalculateLine then
 * derives stations and slopes, and CalcData maps a station back to a surface point. Points added
 * after CalculateLine need another run, as they start with their x as station.
 */
#include "cscanline.h"

#include <core/numeric.h>

#include <QDebug>

#include <cmath>
#include <cstdlib>

CScanLine::~CScanLine()
{
    clearPoints();
}

void CScanLine::clearPoints()
{
    qDeleteAll(m_points);
    m_points.clear();
}

void CScanLine::AddScanPoint(double x, double z)
{
    auto *point = new TScanData{x, z, x, 0.0};
    // Scanned as 5, 4, 3, the points are stored as 3, 4, 5. The empty test comes first because
    // m_lastX survives clearPoints.
    if (m_points.isEmpty() || x > m_lastX)
        m_points.append(point);
    else
        m_points.prepend(point);
    m_lastX = x;
}

void CScanLine::CalculateLine()
{
    const int n = m_points.size();
    if (n <= 1) {
        qWarning() << "line too short";
        return;
    }
    int lowest = 0;
    int highest = 0;
    double lowestZ = m_points.at(0)->z;
    double highestZ = 0.0;
    for (int k = 0; k < n; ++k) {
        const double z = m_points.at(k)->z;
        if (z < lowestZ) {
            lowestZ = z;
            lowest = k;
        }
        if (z > highestZ) {
            highestZ = z;
            highest = k;
        }
    }
    // The extreme nearer the middle is where the unrolled surface is held still: the stations
    // there equal the positions, and the profile's length spreads out to both sides.
    const int mid = n / 2;
    // Equal distances from the middle choose the highest point. For (0,0), (3,4), (6,0) the
    // reference is the second point, and the stations become -2, 3 and 8.
    const int reference = std::abs(mid - lowest) < std::abs(mid - highest) ? lowest : highest;

    const double x0 = m_points.at(reference)->x;
    m_points.at(reference)->station = x0;
    double sum = 0.0;
    for (int k = reference + 1; k < n; ++k) {
        const TScanData *before = m_points.at(k - 1);
        TScanData *point = m_points.at(k);
        sum += std::sqrt(sqr(point->x - before->x) + sqr(point->z - before->z));
        point->station = x0 + sum;
    }
    sum = 0.0;
    for (int k = reference - 1; k >= 0; --k) {
        const TScanData *after = m_points.at(k + 1);
        TScanData *point = m_points.at(k);
        sum += std::sqrt(sqr(after->x - point->x) + sqr(after->z - point->z));
        point->station = x0 - sum;
    }

    for (int k = 1; k < n; ++k) {
        const TScanData *before = m_points.at(k - 1);
        TScanData *point = m_points.at(k);
        // Slope in degrees of the stretch ending at this point; the first point has no such
        // stretch and keeps its angle.
        point->angle = std::atan((point->z - before->z) / (point->x - before->x)) * 57.29577951308232;
    }
}

bool CScanLine::CalcData(double s, TScanData *out) const
{
    for (int k = 1; k < m_points.size(); ++k) {
        const TScanData *a = m_points.at(k - 1);
        const TScanData *b = m_points.at(k);
        // The half-open test gives an inner station to the stretch that begins there, and a
        // stretch of zero length never matches, so the division below has a nonzero divisor.
        if (a->station <= s && s < b->station) {
            const double t = (s - a->station) / (b->station - a->station);
            out->x = a->x + t * (b->x - a->x);
            out->z = a->z + t * (b->z - a->z);
            out->station = s;
            // The slope is constant along a stretch and stored at its far point, so it is taken
            // from b without interpolation.
            out->angle = b->angle;
            return true;
        }
    }
    return false;
}
