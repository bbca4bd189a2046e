/*
 * Stores the groups of one POLYLINE vertex and leaves its position, thickness and extrusion to
 * KDxfPoint.
 */
#include <cam/dxf/kdxfvertex.h>

#include <cam/dxf/dxfreader.h>

bool KDxfVertex::parseCode(int code, dxfReader *reader)
{
    switch (code) {
    case 40:
        startWidth = reader->doubleValue();
        break;
    case 41:
        endWidth = reader->doubleValue();
        break;
    case 42:
        // Kept as read, unlike in KDxfLWPolyline: 0.0005 stays 0.0005 here, so whoever uses it
        // must expect very flat arcs.
        bulge = reader->doubleValue();
        break;
    case 50:
        tangentDirection = reader->doubleValue();
        break;
    case 70:
        flags = reader->intValue();
        break;
    case 71:
        index1 = reader->intValue();
        break;
    case 72:
        index2 = reader->intValue();
        break;
    case 73:
        index3 = reader->intValue();
        break;
    case 74:
        index4 = reader->intValue();
        break;
    case 91:
        identifier = reader->intValue();
        break;
    default:
        return KDxfPoint::parseCode(code, reader);
    }
    return true;
}
