#pragma once

#include <cam/dxf/kdxftext.h>

// KDxfMText: an MTEXT entity. Its text comes in pieces (3, then 1), joined in file order; a
// group 11 gives the direction of its X axis (secondPoint, 11/21/31), which then sets the
// angle through updateAngle.
class KDxfMText : public KDxfText
{
public:
    KDxfMText();

    bool parseCode(int code, dxfReader *reader);
    // angle (degrees) from the X axis direction, when the file gave one.
    void updateAngle();

    double lineSpacing = 1.0; // 44
    bool hasXAxis = false;    // a group 11 was read
};
