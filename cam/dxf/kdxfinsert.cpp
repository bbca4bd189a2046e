/*
 * Reads a block's name, scales, angle and repetition; its base point is left to KDxfPoint.
 */
#include <cam/dxf/kdxfinsert.h>

#include <cam/dxf/dxfreader.h>

bool KDxfInsert::parseCode(int code, dxfReader *reader)
{
    switch (code) {
    case 2:
        blockName = reader->stringValue();
        break;
    case 41:
        xScale = reader->doubleValue();
        break;
    case 42:
        yScale = reader->doubleValue();
        break;
    case 43:
        zScale = reader->doubleValue();
        break;
    case 44:
        columnSpacing = reader->doubleValue();
        break;
    case 45:
        rowSpacing = reader->doubleValue();
        break;
    case 50:
        // Turned into radians once, on reading: 180 in the file is stored as about 3.1416, so
        // users of angle must not convert it again.
        angle = reader->doubleValue() / DegreesPerRadian;
        break;
    case 70:
        columnCount = reader->intValue();
        break;
    case 71:
        rowCount = reader->intValue();
        break;
    default:
        return KDxfPoint::parseCode(code, reader);
    }
    return true;
}
