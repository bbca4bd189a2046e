/*
 * Stores the groups of a text and passes the others to KDxfLine. KDxfMText comes here for the
 * codes it does not take itself.
 */
#include <cam/dxf/kdxftext.h>

#include <cam/dxf/dxfreader.h>

bool KDxfText::parseCode(int code, dxfReader *reader)
{
    switch (code) {
    case 1:
        // Replaces the text, where KDxfMText appends.
        text = reader->stringValue();
        break;
    case 7:
        style = reader->stringValue();
        break;
    case 40:
        height = reader->doubleValue();
        break;
    case 41:
        widthScale = reader->doubleValue();
        break;
    case 50:
        angle = reader->doubleValue();
        break;
    case 51:
        obliqueAngle = reader->doubleValue();
        break;
    case 71:
        // For a KDxfMText this overwrites the 1 set by its constructor, as group 73 does for
        // alignV.
        textGeneration = reader->intValue();
        break;
    case 72:
        alignH = reader->intValue();
        break;
    case 73:
        alignV = reader->intValue();
        break;
    default:
        return KDxfLine::parseCode(code, reader);
    }
    return true;
}
