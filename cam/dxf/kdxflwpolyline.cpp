/*
 * Takes the records of a light-weight polyline one at a time and builds its vertex list, in which
 * a group 10 appends and the other vertex groups write to the last element. parseCode deals with
 * the commonest codes and sends the rest through parsePolylineCode to KDxfEntity. applyExtrusion
 * converts the list in place, so it belongs after the last record and runs once: a second call
 * would convert the vertices again.
 */
#include <cam/dxf/kdxflwpolyline.h>

#include <cam/dxf/dxfreader.h>

#include <cmath>

bool KDxfLWPolyline::parseCode(int code, dxfReader *reader)
{
    // The vertex groups first: they are nearly all a polyline holds.
    switch (code) {
    case 10:
        addVertex(reader->doubleValue());
        return true;
    case 20:
        if (!vertices.empty())
            vertices.back().y = reader->doubleValue();
        return true;
    case 42:
        if (!vertices.empty()) {
            const double bulge = reader->doubleValue();
            // The size is tested without the sign: -0.0005 is stored as 0, while -0.5 stays -0.5.
            vertices.back().bulge = std::fabs(bulge) < MinBulge ? 0 : bulge;
        }
        return true;
    default:
        return parsePolylineCode(code, reader);
    }
}

Q_NEVER_INLINE bool KDxfLWPolyline::parsePolylineCode(int code, dxfReader *reader)
{
    switch (code) {
    case 40:
        if (!vertices.empty())
            vertices.back().startWidth = reader->doubleValue();
        return true;
    case 41:
        if (!vertices.empty())
            vertices.back().endWidth = reader->doubleValue();
        return true;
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
    default:
        break;
    }
    if (parseCoord(code, 210, reader, &extrusion)) {
        // Only a 210 marks the entity; with a 220 or 230 alone applyExtrusion does nothing.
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
        // The elevation takes part as z, but a vertex has no z, so that of the result is dropped.
        KDxfCoord p(vertex.x, vertex.y, elevation);
        extrudePoint(extrusion, &p);
        vertex.x = p.x;
        vertex.y = p.y;
        if (mirrored)
            vertex.bulge = -vertex.bulge;
    }
}
