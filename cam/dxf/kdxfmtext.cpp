/*
 * Adds the MTEXT groups to those of KDxfText. updateAngle belongs after the last record, because
 * the x and y of the axis come in separate groups.
 */
#include <cam/dxf/kdxfmtext.h>

#include <cam/dxf/dxfreader.h>

#include <cmath>

KDxfMText::KDxfMText() : KDxfText(MText)
{
    textGeneration = 1;
    alignV = 1;
}

bool KDxfMText::parseCode(int code, dxfReader *reader)
{
    switch (code) {
    case 1:
    case 3:
        text += reader->stringValue();
        break;
    case 11:
        secondPoint.x = reader->doubleValue();
        hasXAxis = true;
        break;
    case 44:
        lineSpacing = reader->doubleValue();
        break;
    default:
        return KDxfText::parseCode(code, reader);
    }
    return true;
}

void KDxfMText::updateAngle()
{
    // An axis of (0, 2) gives 90 degrees; without one, the angle of group 50 stays.
    if (hasXAxis)
        angle = std::atan2(secondPoint.y, secondPoint.x) * 180.0 / M_PI;
}
