#pragma once

#include <cam/dxf/kdxfpoint.h>

// KDxfCircle: a CIRCLE entity about its base point (the centre, in object coordinates) with
// its radius (40).
class KDxfCircle : public KDxfPoint
{
public:
    KDxfCircle() : KDxfCircle(Circle) {}

    bool parseCode(int code, dxfReader *reader);
    // The centre to world coordinates.
    void applyExtrusion() override;

    double radius = 0;

protected:
    explicit KDxfCircle(EntityType type) : KDxfPoint(type) {}
};
