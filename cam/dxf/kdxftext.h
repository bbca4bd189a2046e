#pragma once

#include <cam/dxf/kdxfline.h>

// KDxfText: a TEXT entity: the text at its base point, the alignment point as secondPoint,
// its style, height, width scale, angle and oblique angle (both in degrees as the file gives
// them), generation flags and alignment.
class KDxfText : public KDxfLine
{
public:
    KDxfText() : KDxfText(Text) {}

    bool parseCode(int code, dxfReader *reader);

    QString text;                              // 1
    QString style{QStringLiteral("STANDARD")}; // 7
    double height = 0;                         // 40
    double widthScale = 1.0;                   // 41
    double angle = 0;                          // 50, degrees
    double obliqueAngle = 0;                   // 51
    int textGeneration = 0;                    // 71
    int alignH = 0;                            // 72
    int alignV = 0;                            // 73

protected:
    explicit KDxfText(EntityType type) : KDxfLine(type) {}
};
