#pragma once

struct ZelCorrectionData;

// ZelTriangleData: one triangle of the XY correction's triangulation of the markers: its three
// corner markers (not owned; they belong to the camera data's marker list) and the affine map
// that carries their program positions onto their measured positions:
// x' = transform[0][0] x + transform[0][1] y + transform[0][2], y' likewise with row 1.
class ZelTriangleData
{
public:
    ZelCorrectionData *vertexA = nullptr;
    ZelCorrectionData *vertexB = nullptr;
    ZelCorrectionData *vertexC = nullptr;
    double transform[2][3] = {{1.0, 0.0, 0.0}, {0.0, 1.0, 0.0}};

    // True when (x, y) lies in the triangle of the corners' program positions, edges and
    // corners included.
    bool inside(double x, double y) const;
    // Distance from (x, y) to the nearest of the sides A-B, A-C and B-C.
    double distanceTo(double x, double y) const;
    // (x, y) carried by the affine map.
    void map(double &x, double &y) const;
};
