/*
 * Reads both angles into radians and, under an extrusion, lets KDxfCircle move the centre before
 * the angles are mirrored.
 */
#include <cam/dxf/kdxfarc.h>

#include <cam/dxf/dxfreader.h>

#include <cmath>

bool KDxfArc::parseCode(int code, dxfReader *reader)
{
    if (code == 50) {
        startAngle = reader->doubleValue() / DegreesPerRadian;
        return true;
    }
    if (code == 51) {
        endAngle = reader->doubleValue() / DegreesPerRadian;
        return true;
    }
    return KDxfCircle::parseCode(code, reader);
}

void KDxfArc::applyExtrusion()
{
    if (!hasExtrusion)
        return;
    KDxfCircle::applyExtrusion();
    if (std::fabs(extrusion.x) < ArbitraryAxisLimit &&
        std::fabs(extrusion.y) < ArbitraryAxisLimit && extrusion.z < 0) {
        // The old start is saved because the next line overwrites it: 0 to π/2 becomes π/2 to π.
        const double start = startAngle;
        startAngle = M_PI - endAngle;
        endAngle = M_PI - start;
    }
}
