/*
 * Reads a leader's vertices and direction vectors first, then its single settings, passing the
 * rest to KDxfEntity.
 */
#include <cam/dxf/kdxfleader.h>

#include <cam/dxf/dxfreader.h>

bool KDxfLeader::parseCode(int code, dxfReader *reader)
{
    // The first reader that accepts the group ends the chain. m_current carries the vertex begun
    // last from one call to the next, so that the later coordinates reach it.
    if (parsePointList(code, 10, reader, &vertices, &m_current) ||
        parseCoord(code, 210, reader, &normal) ||
        parseCoord(code, 211, reader, &horizontalDirection) ||
        parseCoord(code, 212, reader, &blockOffset) || parseCoord(code, 213, reader, &textOffset))
        return true;
    switch (code) {
    case 3:
        styleName = reader->stringValue();
        break;
    case 71:
        arrowFlag = reader->intValue();
        break;
    case 72:
        pathType = reader->intValue();
        break;
    case 73:
        creationFlag = reader->intValue();
        break;
    case 74:
        hookDirection = reader->intValue();
        break;
    case 75:
        hookFlag = reader->intValue();
        break;
    case 40:
        textHeight = reader->doubleValue();
        break;
    case 41:
        textWidth = reader->doubleValue();
        break;
    case 76:
        // Recorded only; vertices grows with the points actually read.
        vertexCount = reader->intValue();
        break;
    case 77:
        colorUse = reader->intValue();
        break;
    default:
        return KDxfEntity::parseCode(code, reader);
    }
    return true;
}

// The normal is stored but moves no vertex.
void KDxfLeader::applyExtrusion() {}
