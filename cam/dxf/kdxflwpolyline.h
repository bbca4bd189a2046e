#pragma once

#include <cam/dxf/kdxfentity.h>
#include <cam/dxf/kdxfvertex2d.h>

#include <vector>

// KDxfLWPolyline: an LWPOLYLINE entity, a plane polyline in object coordinates at its
// elevation. Each group 10 begins a vertex; 20, 40, 41 and 42 go to the vertex begun last
// (before the first 10 they are ignored). A bulge below 0.001 is a straight piece.
class KDxfLWPolyline : public KDxfEntity
{
public:
    // The smallest bulge size kept; a smaller one is stored as 0.
    static constexpr double MinBulge = 0.001;

    KDxfLWPolyline() : KDxfEntity(LWPolyline) {}

    bool parseCode(int code, dxfReader *reader);
    // Every vertex to world coordinates at the elevation; a mirroring extrusion (Z negative)
    // turns each bulge round, so every arc keeps its side.
    void applyExtrusion() override;

    // A vertex appended: the one the vertex groups after it go to.
    KDxfVertex2D *addVertex(double x)
    {
        vertices.emplace_back();
        vertices.back().x = x;
        return &vertices.back();
    }
    // The vertex begun last; null before the first.
    KDxfVertex2D *currentVertex() { return vertices.empty() ? nullptr : &vertices.back(); }

    int vertexCount = 0;          // 90, as the file gives it
    int flags = 0;                // 70, bit 0 closed
    double width = 0;             // 43
    double elevation = 0;         // 38
    double thickness = 0;         // 39
    KDxfCoord extrusion{0, 0, 1}; // 210/220/230
    std::vector<KDxfVertex2D> vertices;

private:
    // The groups other than those of the vertices.
    bool parsePolylineCode(int code, dxfReader *reader);
};
