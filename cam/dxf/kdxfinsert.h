#pragma once

#include <cam/dxf/kdxfpoint.h>

// KDxfInsert: an INSERT entity, a block placed at its base point, scaled, turned by angle
// (radians; the file gives degrees) and repeated in columns and rows.
class KDxfInsert : public KDxfPoint
{
public:
    KDxfInsert() : KDxfPoint(Insert) {}

    bool parseCode(int code, dxfReader *reader);

    QString blockName;        // 2
    double xScale = 1.0;      // 41
    double yScale = 1.0;      // 42
    double zScale = 1.0;      // 43
    double angle = 0;         // 50
    int columnCount = 1;      // 70
    int rowCount = 1;         // 71
    double columnSpacing = 0; // 44
    double rowSpacing = 0;    // 45
};
