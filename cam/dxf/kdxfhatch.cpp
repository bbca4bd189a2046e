/*
 * Reads a hatch group by group, trying the boundary groups first, then the pattern settings, then
 * the base class. Since one group number means different things for different edges, a set of raw
 * pointers remembers the edge or polyline begun last, and the values go where these point. The
 * loops own the objects; the pointers only refer to them.
 */
#include <cam/dxf/kdxfhatch.h>

#include <cam/dxf/dxfreader.h>
#include <cam/dxf/kdxfarc.h>
#include <cam/dxf/kdxfellipse.h>
#include <cam/dxf/kdxflwpolyline.h>
#include <cam/dxf/kdxfspline.h>

// Forgets the current edge without deleting it, as its loop owns it. Boundary values that follow
// are then consumed but stored nowhere, until a new edge or polyline begins.
void KDxfHatch::clearEdges()
{
    m_line = nullptr;
    m_arc = nullptr;
    m_ellipse = nullptr;
    m_polyline = nullptr;
    m_pointTarget = nullptr;
}

// Needs a current loop and pointers already cleared, both seen to by the 72 group. An unknown type
// adds nothing, so the values of that edge are dropped.
void KDxfHatch::addEdge(int edgeType)
{
    KDxfEntity *edge = nullptr;
    switch (edgeType) {
    case 1:
        m_pointTarget = m_line = new KDxfLine;
        edge = m_line;
        break;
    case 2:
        m_pointTarget = m_arc = new KDxfArc;
        edge = m_arc;
        break;
    case 3:
        m_pointTarget = m_ellipse = new KDxfEllipse;
        edge = m_ellipse;
        break;
    case 4:
        // The spline's own groups are not read: it takes no point.
        edge = new KDxfSpline;
        break;
    default:
        return;
    }
    m_loop->edges.emplace_back(edge);
}

bool KDxfHatch::parseBoundary(int code, dxfReader *reader)
{
    switch (code) {
    case 92: {
        loops.emplace_back(new KDxfHatchLoop(reader->intValue()));
        // Points at the loop object and not at the vector's slot, so it stays valid when loops
        // grows.
        m_loop = loops.back().get();
        // Type 7 (1 + 2 + 4) has the bit and is a polyline loop; type 5 (1 + 4) is an edge loop.
        polylineLoop = (m_loop->type & 2) != 0;
        if (polylineLoop) {
            clearEdges();
            m_polyline = new KDxfLWPolyline;
            m_loop->edges.emplace_back(m_polyline);
        }
        break;
    }
    case 93:
        if (m_polyline) {
            m_polyline->vertexCount = reader->intValue();
            reserveFromFile(&m_polyline->vertices, m_polyline->vertexCount);
        } else if (m_loop) {
            m_loop->edgeCount = reader->intValue();
            reserveFromFile(&m_loop->edges, m_loop->edgeCount);
        }
        break;
    case 72:
        // In a polyline loop the 72 only says whether bulges follow.
        if (!polylineLoop) {
            clearEdges();
            if (m_loop)
                addEdge(reader->intValue());
        }
        break;
    case 10:
        if (m_pointTarget)
            m_pointTarget->basePoint.x = reader->doubleValue();
        else if (m_polyline)
            m_polyline->addVertex(reader->doubleValue());
        break;
    case 20:
        if (m_pointTarget)
            m_pointTarget->basePoint.y = reader->doubleValue();
        else if (KDxfVertex2D *vertex = m_polyline ? m_polyline->currentVertex() : nullptr)
            vertex->y = reader->doubleValue();
        break;
    case 11:
    case 21: {
        // An ellipse is a KDxfLine too, so its 11/21 pair lands in the same secondPoint.
        KDxfLine *target = m_line ? m_line : m_ellipse;
        if (target) {
            if (code == 11)
                target->secondPoint.x = reader->doubleValue();
            else
                target->secondPoint.y = reader->doubleValue();
        }
        break;
    }
    case 40:
        if (m_arc)
            m_arc->radius = reader->doubleValue();
        else if (m_ellipse)
            m_ellipse->ratio = reader->doubleValue();
        break;
    case 50:
    case 51: {
        // The file gives degrees and the edges hold radians: 90 becomes about 1.5708.
        const double angle = reader->doubleValue() / DegreesPerRadian;
        if (m_arc)
            (code == 50 ? m_arc->startAngle : m_arc->endAngle) = angle;
        else if (m_ellipse)
            (code == 50 ? m_ellipse->startParam : m_ellipse->endParam) = angle;
        break;
    }
    case 42:
        if (KDxfVertex2D *vertex = m_polyline ? m_polyline->currentVertex() : nullptr)
            vertex->bulge = reader->doubleValue();
        break;
    case 73:
        if (m_arc)
            m_arc->counterClockwise = reader->intValue();
        else if (m_polyline)
            m_polyline->flags = reader->intValue();
        break;
    case 98:
        clearEdges();
        break;
    default:
        return false;
    }
    return true;
}

bool KDxfHatch::parseCode(int code, dxfReader *reader)
{
    // Has to come first: the base class would otherwise take the 10 and 20 of the edges as the
    // hatch's own base point.
    if (parseBoundary(code, reader))
        return true;
    switch (code) {
    case 2:
        patternName = reader->stringValue();
        break;
    case 41:
        patternScale = reader->doubleValue();
        break;
    case 52:
        patternAngle = reader->doubleValue();
        break;
    case 70:
        solid = reader->intValue();
        break;
    case 71:
        associative = reader->intValue();
        break;
    case 75:
        hatchStyle = reader->intValue();
        break;
    case 76:
        patternType = reader->intValue();
        break;
    case 77:
        doubleFlag = reader->intValue();
        break;
    case 78:
        patternLineCount = reader->intValue();
        break;
    case 91:
        loopCount = reader->intValue();
        // Only makes room. A loop is added by its 92 group, so loopCount and loops.size() can
        // differ.
        reserveFromFile(&loops, loopCount);
        break;
    default:
        return KDxfPoint::parseCode(code, reader);
    }
    return true;
}
