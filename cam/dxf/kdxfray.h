#pragma once

#include <cam/dxf/kdxfline.h>

// KDxfRay: a line from its base point without end, in the direction of secondPoint; it takes
// the codes of a line.
class KDxfRay : public KDxfLine
{
public:
    KDxfRay() : KDxfRay(Ray) {}

protected:
    explicit KDxfRay(EntityType type) : KDxfLine(type) {}
};
