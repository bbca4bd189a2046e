#pragma once

#include <cam/dxf/kdxftableentry.h>

// KDxfImageDef: an IMAGEDEF object, the file and size of a raster image.
class KDxfImageDef : public KDxfTableEntry
{
public:
    KDxfImageDef();

    void parseCode(int code, dxfReader *reader);
    void reset();

    QString fileName;        // 1
    double sizeU = 0;        // 10, the width in pixels
    double sizeV = 0;        // 20
    double pixelSizeU = 0;   // 11
    double pixelSizeV = 0;   // 12 and 21 alike
    int loaded = 0;          // 280
    int resolutionUnits = 0; // 281
};
