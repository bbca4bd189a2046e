#include <cam/dxf/kdxflwpolyline.h>

#include <cam/dxf/dxfreader.h>

#include <cmath>

KDxfVertex2D *KDxfLWPolyline::addVertex(double x)
{
    vertices.emplace_back();
    m_current = int(vertices.size()) - 1;
    vertices.back().x = x;
    return &vertices.back();
}

bool KDxfLWPolyline::parseCode(int code, dxfReader *reader)
{
    switch (code) {
    case 90:
        vertexCount = reader->intValue();
        reserveFromFile(&vertices, vertexCount);
        return true;
    case 70:
        flags = reader->intValue();
        return true;
    case 43:
        width = reader->doubleValue();
        return true;
    case 38:
        elevation = reader->doubleValue();
        return true;
    case 39:
        thickness = reader->doubleValue();
        return true;
    case 10:
        addVertex(reader->doubleValue());
        return true;
    case 20:
    case 40:
    case 41:
    case 42:
        if (KDxfVertex2D *vertex = currentVertex()) {
            const double value = reader->doubleValue();
            if (code == 20)
                vertex->y = value;
            else if (code == 40)
                vertex->startWidth = value;
            else if (code == 41)
                vertex->endWidth = value;
            else
                vertex->bulge = std::fabs(value) < MinBulge ? 0 : value;
        }
        return true;
    default:
        break;
    }
    if (parseCoord(code, 210, reader, &extrusion)) {
        if (code == 210)
            hasExtrusion = true;
        return true;
    }
    return KDxfEntity::parseCode(code, reader);
}

void KDxfLWPolyline::applyExtrusion()
{
    if (!hasExtrusion)
        return;
    calculateAxis(extrusion);
    const bool mirrored = extrusion.z < 0;
    for (KDxfVertex2D &vertex : vertices) {
        KDxfCoord p(vertex.x, vertex.y, elevation);
        extrudePoint(extrusion, &p);
        vertex.x = p.x;
        vertex.y = p.y;
        if (mirrored)
            vertex.bulge = -vertex.bulge;
    }
}
