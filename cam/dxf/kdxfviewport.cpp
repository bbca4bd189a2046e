/*
 * Stores the groups of a paper space viewport and passes the others to KDxfPoint.
 */
#include <cam/dxf/kdxfviewport.h>

#include <cam/dxf/dxfreader.h>

bool KDxfViewport::parseCode(int code, dxfReader *reader)
{
    switch (code) {
    case 40:
        paperWidth = reader->doubleValue();
        break;
    case 41:
        paperHeight = reader->doubleValue();
        break;
    case 68:
        status = reader->intValue();
        break;
    case 69:
        viewportId = reader->intValue();
        break;
    case 12:
        // Separate from basePoint, which the base fills from 10/20/30; a missing 12 or 22 leaves
        // that coordinate at its default.
        centerX = reader->doubleValue();
        break;
    case 22:
        centerY = reader->doubleValue();
        break;
    default:
        return KDxfPoint::parseCode(code, reader);
    }
    return true;
}
