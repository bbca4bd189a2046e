#pragma once

#include <cam/dxf/kdxfpoint.h>
#include <cam/dxf/kdxfvertex.h>

#include <memory>
#include <vector>

// KDxfPolyline: a POLYLINE entity: its flags (bit 0 closed), default widths, the counts and
// smoothing of a mesh, and the vertices that the walker appends from the VERTEX records after
// it (the polyline owns them).
class KDxfPolyline : public KDxfPoint
{
public:
    KDxfPolyline() : KDxfPoint(Polyline) {}

    bool parseCode(int code, dxfReader *reader);

    int flags = 0;                // 70
    double defaultStartWidth = 0; // 40
    double defaultEndWidth = 0;   // 41
    int vertexCount = 0;          // 71, as the file gives it
    int faceCount = 0;            // 72
    int smoothM = 0;              // 73
    int smoothN = 0;              // 74
    int curveType = 0;            // 75
    std::vector<std::unique_ptr<KDxfVertex>> vertices;
};
