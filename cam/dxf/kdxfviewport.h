#pragma once

#include <cam/dxf/kdxfpoint.h>

// KDxfViewport: a VIEWPORT entity of paper space: its size on the paper, status, number and
// centre.
class KDxfViewport : public KDxfPoint
{
public:
    KDxfViewport() : KDxfPoint(Viewport) {}

    bool parseCode(int code, dxfReader *reader);

    double paperWidth = 205;  // 40
    double paperHeight = 156; // 41
    int status = 0;           // 68
    int viewportId = 0;       // 69
    double centerX = 128.5;   // 12
    double centerY = 97.5;    // 22
};
