/*
 * Keeps group 70 as the edge flags and leaves the corners to KDxfTrace, untransformed.
 */
#include <cam/dxf/kdxf3dface.h>

#include <cam/dxf/dxfreader.h>

bool KDxf3Dface::parseCode(int code, dxfReader *reader)
{
    if (code == 70) {
        invisibleEdges = reader->intValue();
        return true;
    }
    return KDxfTrace::parseCode(code, reader);
}

void KDxf3Dface::applyExtrusion() {}
