#pragma once

#include <cam/dxf/kdxfentity.h>

// KDxfPoint: a POINT entity, and the base of the records placed by one point: its base point
// (10/20/30), thickness (39) and extrusion direction (210/220/230; a 210 marks the record as
// extruded).
class KDxfPoint : public KDxfEntity
{
public:
    KDxfPoint() : KDxfPoint(Point) {}

    bool parseCode(int code, dxfReader *reader);
    // A point keeps its coordinates; so does every class that does not say otherwise.
    void applyExtrusion() override;

    KDxfCoord basePoint;
    double thickness = 0;
    KDxfCoord extrusion{0, 0, 1};

protected:
    explicit KDxfPoint(EntityType type) : KDxfEntity(type) {}
};
