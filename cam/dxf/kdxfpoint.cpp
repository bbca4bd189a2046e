/*
 * Reads the groups of a point and hands the others to KDxfEntity; hasExtrusion, set by a 210, is
 * what KDxfTrace tests before it converts its corners.
 */
#include <cam/dxf/kdxfpoint.h>

#include <cam/dxf/dxfreader.h>

bool KDxfPoint::parseCode(int code, dxfReader *reader)
{
    if (parseCoord(code, 10, reader, &basePoint))
        return true;
    if (code == 39) {
        thickness = reader->doubleValue();
        return true;
    }
    if (parseCoord(code, 210, reader, &extrusion)) {
        if (code == 210)
            hasExtrusion = true;
        return true;
    }
    return KDxfEntity::parseCode(code, reader);
}

void KDxfPoint::applyExtrusion() {}
