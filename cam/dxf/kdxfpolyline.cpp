/*
 * Stores the header values of a POLYLINE as they come and leaves the base point, thickness and
 * extrusion to KDxfPoint.
 */
#include <cam/dxf/kdxfpolyline.h>

#include <cam/dxf/dxfreader.h>

bool KDxfPolyline::parseCode(int code, dxfReader *reader)
{
    switch (code) {
    case 70:
        flags = reader->intValue();
        break;
    case 40:
        defaultStartWidth = reader->doubleValue();
        break;
    case 41:
        defaultEndWidth = reader->doubleValue();
        break;
    case 71:
        // The count is kept as read and may differ from the vertices that follow, so loops must go
        // by vertices.size().
        vertexCount = reader->intValue();
        reserveFromFile(&vertices, vertexCount);
        break;
    case 72:
        faceCount = reader->intValue();
        break;
    case 73:
        smoothM = reader->intValue();
        break;
    case 74:
        smoothN = reader->intValue();
        break;
    case 75:
        curveType = reader->intValue();
        break;
    default:
        return KDxfPoint::parseCode(code, reader);
    }
    return true;
}
