#include <cam/dxf/kdxfspline.h>

#include <cam/dxf/dxfreader.h>

bool KDxfSpline::parseCode(int code, dxfReader *reader)
{
    if (parsePointList(code, 10, reader, &controlPoints, &m_control) ||
        parsePointList(code, 11, reader, &fitPoints, &m_fit) ||
        parseCoord(code, 12, reader, &startTangent) || parseCoord(code, 13, reader, &endTangent) ||
        parseCoord(code, 210, reader, &normal))
        return true;
    switch (code) {
    case 40:
        knots.push_back(reader->doubleValue());
        break;
    case 41:
        weights.push_back(reader->doubleValue());
        break;
    case 42:
        knotTolerance = reader->doubleValue();
        break;
    case 43:
        controlTolerance = reader->doubleValue();
        break;
    case 44:
        fitTolerance = reader->doubleValue();
        break;
    case 70:
        flags = reader->intValue();
        break;
    case 71:
        degree = reader->intValue();
        break;
    case 72:
        knotCount = reader->intValue();
        reserveFromFile(&knots, knotCount);
        break;
    case 73:
        controlCount = reader->intValue();
        reserveFromFile(&controlPoints, controlCount);
        break;
    case 74:
        fitCount = reader->intValue();
        reserveFromFile(&fitPoints, fitCount);
        break;
    default:
        return KDxfEntity::parseCode(code, reader);
    }
    return true;
}

void KDxfSpline::applyExtrusion() {}
