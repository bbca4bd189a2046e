/*
 * Keeps a block's name and flags over their defaults and leaves other groups to KDxfPoint.
 */
#include <cam/dxf/kdxfblock.h>

#include <cam/dxf/dxfreader.h>

bool KDxfBlock::parseCode(int code, dxfReader *reader)
{
    if (code == 2) {
        name = reader->stringValue();
        return true;
    }
    if (code == 70) {
        flags = reader->intValue();
        return true;
    }
    return KDxfPoint::parseCode(code, reader);
}
