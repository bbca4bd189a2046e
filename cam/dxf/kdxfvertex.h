#pragma once

#include <cam/dxf/kdxfpoint.h>

// KDxfVertex: a VERTEX of a POLYLINE at its base point: the widths to the next vertex, the
// bulge of the piece that starts here, the tangent direction, flags, the indexes of a face
// and an identifier.
class KDxfVertex : public KDxfPoint
{
public:
    KDxfVertex() : KDxfPoint(Vertex) {}

    bool parseCode(int code, dxfReader *reader);

    double startWidth = 0;       // 40
    double endWidth = 0;         // 41
    double bulge = 0;            // 42
    double tangentDirection = 0; // 50
    int flags = 0;               // 70
    int index1 = 0;              // 71
    int index2 = 0;              // 72
    int index3 = 0;              // 73
    int index4 = 0;              // 74
    int identifier = 0;          // 91
};
