#pragma once

// A measured triangle of the height map: three vertices V0, V1, V2 with their heights. A plain
// value of nine doubles; lists of triangles are QList<KTriangle *> owned by whoever builds them.
class KTriangle
{
public:
    double x0 = 0.0, y0 = 0.0, z0 = 0.0;
    double x1 = 0.0, y1 = 0.0, z1 = 0.0;
    double x2 = 0.0, y2 = 0.0, z2 = 0.0;

    // True when (x, y) lies in the triangle, on an edge or at a corner.
    bool inside(double x, double y) const;
    // Distance to the nearest of the three edges (V0-V1, V0-V2, V1-V2).
    double distanceTo(double x, double y) const;
    // Height at (x, y) of the plane through the three vertices into z; false, z untouched,
    // when the vertices lie on one line in XY.
    bool getCorrectionZ(double x, double y, double &z) const;
    // Height extrapolated from the edge nearest to (x, y): the height of the lower-x end before
    // it, of the upper-x end beyond it, interpolated along the edge between.
    double getCorrectionZ_Ext(double x, double y) const;
    // Height at (x, y) extrapolated along the edge of vertices i and j (0 to 2, i < j), as
    // getCorrectionZ_Ext takes it along its nearest edge.
    double edgeZ(int i, int j, double x, double y) const;
};
