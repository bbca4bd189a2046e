#pragma once

#include <cam/dxf/kdxfline.h>

// KDxfImage: an IMAGE entity: its insertion point, the u vector of one pixel as secondPoint,
// the v vector (12/22/32), the size in pixels (13, 23) and the display values.
class KDxfImage : public KDxfLine
{
public:
    KDxfImage() : KDxfLine(Image) {}

    bool parseCode(int code, dxfReader *reader);

    KDxfCoord vVector;
    double sizeU = 0;    // 13
    double sizeV = 0;    // 23
    int clip = 0;        // 280
    int brightness = 50; // 281
    int contrast = 50;   // 282
    int fade = 0;        // 283
};
