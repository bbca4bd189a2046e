#pragma once

#include <cam/dxf/kdxfhatchloop.h>
#include <cam/dxf/kdxfpoint.h>

#include <memory>
#include <vector>

class KDxfArc;
class KDxfEllipse;
class KDxfLine;
class KDxfLWPolyline;

// KDxfHatch: a HATCH entity: its pattern and its boundary loops. The boundary groups are
// read in the order they come: a 92 begins a loop, a 72 an edge of an edge loop, and the
// point, radius, angle and bulge groups go to the edge or polyline vertex begun last. The
// seed points after a 98 are not kept.
class KDxfHatch : public KDxfPoint
{
public:
    KDxfHatch() : KDxfPoint(Hatch) {}

    bool parseCode(int code, dxfReader *reader);

    QString patternName;      // 2
    int solid = 1;            // 70
    int associative = 0;      // 71
    int hatchStyle = 0;       // 75
    int patternType = 1;      // 76
    int doubleFlag = 0;       // 77
    int patternLineCount = 0; // 78
    int loopCount = 0;        // 91, as the file gives it
    double patternAngle = 0;  // 52, degrees
    double patternScale = 0;  // 41
    std::vector<std::unique_ptr<KDxfHatchLoop>> loops;
    bool polylineLoop = false; // the current loop is a polyline

private:
    bool parseBoundary(int code, dxfReader *reader);
    void clearEdges();
    void addEdge(int edgeType);

    KDxfHatchLoop *m_loop = nullptr;
    KDxfLine *m_line = nullptr;
    KDxfArc *m_arc = nullptr;
    KDxfEllipse *m_ellipse = nullptr;
    KDxfLWPolyline *m_polyline = nullptr; // with its current vertex
    KDxfPoint *m_pointTarget = nullptr;   // the edge the next 10/20 point goes to
};
