#pragma once

#include <cmath>

// The job transform: mirror, swap, rotation and scale applied to the points of a job by the
// job conversions and the rotate and flip tools. The three angles (degrees) add up to one
// rotation about the origin of the XY plane. The sheet points are taken by the two-point sheet
// alignment; the first makes the direction to the second the sheet angle.
class KFlipTransformation
{
public:
    bool mirrorX = false;
    bool mirrorY = false;
    bool swapXY = false; // after mirroring
    double sheetX1 = 0.0; // machine units
    double sheetX2 = 0.0;
    double sheetY1 = 0.0;
    double sheetY2 = 0.0;
    bool sheetPoint1Set = false;
    bool sheetPoint2Set = false;
    double scale = 1.0; // applied to x and y; exactly 1.0 means none
    double angleSheet = 0.0; // degrees
    double angle = 0.0;      // degrees
    double anglePrg = 0.0;   // degrees

    void clear();
    void setAngle(double deg) { angle = deg; }
    void setAnglePrg(double deg) { anglePrg = deg; }
    void setAngleSheet(double deg) { angleSheet = deg; }
    // The three angles together, radians.
    double totalRotation() const { return (angleSheet + angle + anglePrg) * M_PI / 180.0; }
    // -1 when an odd number of mirrorX, mirrorY and swapXY is set (arcs turn the other way),
    // else +1.
    int arcDirectionFactor() const { return ((mirrorX + mirrorY + swapXY) & 1) ? -1 : 1; }

    // Two-point sheet alignment.
    void setSheetPoint1(double x, double y);
    void setSheetPoint2(double x, double y);
};
