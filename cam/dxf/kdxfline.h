#pragma once

#include <cam/dxf/kdxfpoint.h>

// KDxfLine: a LINE entity from its base point to secondPoint (11/21/31), and the base of the
// records that carry a second point.
class KDxfLine : public KDxfPoint
{
public:
    KDxfLine() : KDxfLine(Line) {}

    bool parseCode(int code, dxfReader *reader);

    KDxfCoord secondPoint;

protected:
    explicit KDxfLine(EntityType type) : KDxfPoint(type) {}
};
