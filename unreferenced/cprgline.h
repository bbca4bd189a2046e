#pragma once

#include <unreferenced/cprgitem.h>

// CPrgLine: the straight item of a three-dimensional trace. Besides the points it keeps the
// line through them in the XY plane, A x + B y + C = 0 with A = start.y - end.y,
// B = end.x - start.x, C = -A start.x - B start.y, for the geometric queries (crossing, signed
// distance, circle intersection). A, B and C are computed only by Prepare (and by
// ChangeDirection); Move, Rotate and Scale leave them describing the old position. A plain
// object like its base, single-threaded.
class CPrgLine : public CPrgItem
{
public:
    CPrgLine() = default;

    CPrgItem *clone() override;
    // A rapid move to the start (CheckStart), then a straight move to the end when it lies
    // more than MinSolidContourError from the current point; each moves `Current`.
    void PrintGCode(QVector<KImport2D *> &list) override;
    void PrintGCodeHalf(QVector<KImport2D *> &list, bool first) override;
    void Move(X3Point p) override;
    void Rotate(double angle) override;
    void Scale(double k) override;
    // Start and end exchanged, then Prepare.
    void ChangeDirection() override;
    void Debug() override;
    void Prepare() override;
    // Both lines prepared: whether the two segments meet in XY (their lines' crossing point in
    // both closed boxes). Parallel lines (|A1 B2 - B1 A2| < 1e-9) never cross.
    bool Crossing(CPrgLine *other) override;
    void GetAddPoint(X3Point &out, double *angle, bool atStart, bool &middle) override;

    // (A p.x + B p.y + C) / sqrt(A^2 + B^2): the signed distance of p from the line in XY,
    // positive on the left of the direction from start to end.
    double GetDistance(X3Point *p);
    // x between start.x and end.x and y between start.y and end.y, bounds included.
    bool ContainPoint(X3Point &p) const;
    bool ContainPointXY(double x, double y) const;
    // The points where the line through start and end meets the circle of radius r about c in
    // XY, with z = c.z; their number (0, 1 when it touches within 1e-6, 2). A line whose ends
    // coincide in XY has no direction and meets no circle. Needs no Prepare.
    int fillCrossPoints(double r, X3Point &c, X3Point &p1, X3Point &p2);

    double A = 0.0;
    double B = 0.0;
    double C = 0.0;
};
