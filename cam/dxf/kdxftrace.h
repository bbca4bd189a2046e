#pragma once

#include <cam/dxf/kdxfline.h>

// KDxfTrace: a TRACE entity, four corners: the base point, secondPoint, thirdPoint (12/22/32)
// and fourthPoint (13/23/33), in object coordinates.
class KDxfTrace : public KDxfLine
{
public:
    KDxfTrace() : KDxfTrace(Trace) {}

    bool parseCode(int code, dxfReader *reader);
    // All four corners to world coordinates.
    void applyExtrusion() override;

    KDxfCoord thirdPoint;
    KDxfCoord fourthPoint;

protected:
    explicit KDxfTrace(EntityType type) : KDxfLine(type) {}
};
