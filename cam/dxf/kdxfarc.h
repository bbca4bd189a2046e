#pragma once

#include <cam/dxf/kdxfcircle.h>

// KDxfArc: an ARC entity, a circle from startAngle (50) to endAngle (51), radians (the file
// gives degrees), counter-clockwise.
class KDxfArc : public KDxfCircle
{
public:
    KDxfArc() : KDxfCircle(Arc) {}

    bool parseCode(int code, dxfReader *reader);
    // The centre to world coordinates; under an extrusion along the negative world Z axis the
    // angles are mirrored about the Y axis, start and end exchanged.
    void applyExtrusion() override;

    double startAngle = 0;
    double endAngle = 0;
    int counterClockwise = 1;
};
