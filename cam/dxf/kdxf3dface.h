#pragma once

#include <cam/dxf/kdxftrace.h>

// KDxf3Dface: a 3DFACE entity, four corners in world coordinates and the flags of its
// invisible edges (70).
class KDxf3Dface : public KDxfTrace
{
public:
    KDxf3Dface() : KDxfTrace(Face3D) {}

    bool parseCode(int code, dxfReader *reader);
    // The corners are world coordinates already.
    void applyExtrusion() override;

    int invisibleEdges = 0;
};
