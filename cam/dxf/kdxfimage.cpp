/*
 * Reads an image's v vector, pixel size and display values, leaving the other groups to KDxfLine.
 */
#include <cam/dxf/kdxfimage.h>

#include <cam/dxf/dxfreader.h>

bool KDxfImage::parseCode(int code, dxfReader *reader)
{
    // Takes the whole 12/22/32 point; 13 and 23 below are two plain sizes, not a point.
    if (parseCoord(code, 12, reader, &vVector))
        return true;
    switch (code) {
    case 13:
        sizeU = reader->doubleValue();
        break;
    case 23:
        sizeV = reader->doubleValue();
        break;
    case 280:
        clip = reader->intValue();
        break;
    case 281:
        brightness = reader->intValue();
        break;
    case 282:
        contrast = reader->intValue();
        break;
    case 283:
        fade = reader->intValue();
        break;
    default:
        return KDxfLine::parseCode(code, reader);
    }
    return true;
}
