/*
 * Reads the second point; other groups go to KDxfPoint.
 */
#include <cam/dxf/kdxfline.h>

bool KDxfLine::parseCode(int code, dxfReader *reader)
{
    if (parseCoord(code, 11, reader, &secondPoint))
        return true;
    return KDxfPoint::parseCode(code, reader);
}
