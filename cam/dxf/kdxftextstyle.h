/*
 * Holds one text style. The base declares parseCode and reset without virtual, so a call through a
 * KDxfTableEntry pointer runs only the base's part.
 */
#pragma once

#include <cam/dxf/kdxftableentry.h>

// KDxfTextstyle: an entry of the STYLE table.
class KDxfTextstyle : public KDxfTableEntry
{
public:
    KDxfTextstyle();

    void parseCode(int code, dxfReader *reader);
    void reset();

    double height = 0;        // 40
    double widthFactor = 1.0; // 41
    double obliqueAngle = 0;  // 50
    int generationFlags = 0;  // 71
    double lastHeight = 1.0;  // 42
    QString fontFile;         // 3
    QString bigFontFile;      // 4
    int fontFamily = 0;       // 1071
};
