/*
 * Reads the radius and moves the centre to world coordinates, setting the axes before extrudePoint
 * uses them.
 */
#include <cam/dxf/kdxfcircle.h>

#include <cam/dxf/dxfreader.h>

bool KDxfCircle::parseCode(int code, dxfReader *reader)
{
    if (code == 40) {
        radius = reader->doubleValue();
        return true;
    }
    return KDxfPoint::parseCode(code, reader);
}

void KDxfCircle::applyExtrusion()
{
    if (!hasExtrusion)
        return;
    calculateAxis(extrusion);
    extrudePoint(extrusion, &basePoint);
}
