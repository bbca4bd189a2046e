/*
 * Resets the job transform and takes the two sheet points, from which the sheet angle follows.
 */
#include <core/kfliptransformation.h>
#include <core/planegeometry.h>

#include <cmath>

void KFlipTransformation::clear()
{
    *this = KFlipTransformation();
}

void KFlipTransformation::setSheetPoint1(double x, double y)
{
    sheetX1 = x;
    sheetY1 = y;
    sheetPoint1Set = true;
    // The old second point does not pair with a new first one.
    sheetPoint2Set = false;
}

void KFlipTransformation::setSheetPoint2(double x, double y)
{
    sheetX2 = x;
    sheetY2 = y;
    sheetPoint2Set = true;
    if (sheetPoint1Set)
        angleSheet = CalcAngle(sheetX2 - sheetX1, sheetY2 - sheetY1) * 180.0 / M_PI;
}
