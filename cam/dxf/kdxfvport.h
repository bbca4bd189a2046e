/*
 * Holds one viewport table entry as plain public members that start at 0, for parseCode to fill
 * from the drawing's group codes.
 */
#pragma once

#include <cam/dxf/kdxfcoord.h>
#include <cam/dxf/kdxftableentry.h>

// KDxfVport: an entry of the VPORT table. Of its points only the codes named are read.
class KDxfVport : public KDxfTableEntry
{
public:
    KDxfVport();

    void parseCode(int code, dxfReader *reader);
    void reset();

    // DXF sends a point one coordinate at a time: the units digit of the code tells the point and
    // the tens digit the axis, so 12 and 22 are x and y of center.
    KDxfCoord lowerLeft;     // 10, 20
    KDxfCoord upperRight;    // 11, 21
    KDxfCoord center;        // 12, 22
    KDxfCoord snapBase;      // 13, 23
    KDxfCoord snapSpacing;   // 14, 24
    KDxfCoord gridSpacing;   // 15, 25
    KDxfCoord viewDirection; // 16, 26, 36
    KDxfCoord viewTarget;    // 17, 27, 37
    double viewHeight = 0;   // 40
    double aspectRatio = 0;  // 41
    double lensLength = 0;   // 42
    double frontClip = 0;    // 43
    double backClip = 0;     // 44
    double snapAngle = 0;    // 50
    double twistAngle = 0;   // 51
    int viewMode = 0;        // 71
    int circleZoom = 0;      // 72
    int fastZoom = 0;        // 73
    int ucsIcon = 0;         // 74
    int snapOn = 0;          // 75
    int gridOn = 0;          // 76
    int snapStyle = 0;       // 77
    int snapIsoPair = 0;     // 78
    int gridBehavior = 0;    // not read
};
