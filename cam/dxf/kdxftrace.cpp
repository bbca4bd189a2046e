/*
 * Adds two corners to the two points of a line and converts all four in place, so applyExtrusion
 * runs once, after the last record.
 */
#include <cam/dxf/kdxftrace.h>

bool KDxfTrace::parseCode(int code, dxfReader *reader)
{
    if (parseCoord(code, 12, reader, &thirdPoint) || parseCoord(code, 13, reader, &fourthPoint))
        return true;
    return KDxfLine::parseCode(code, reader);
}

void KDxfTrace::applyExtrusion()
{
    if (!hasExtrusion)
        return;
    calculateAxis(extrusion);
    extrudePoint(extrusion, &basePoint);
    extrudePoint(extrusion, &secondPoint);
    extrudePoint(extrusion, &thirdPoint);
    extrudePoint(extrusion, &fourthPoint);
}
