#pragma once

#include <cam/dxf/kdxfentity.h>
#include <nc/kpoint.h>
#include <nc/x3point.h>

#include <QVector>

#include <vector>

class K3Spline;

// KDxfSpline: a SPLINE entity: degree, flags, the counts the file gives, tolerances, the end
// tangents, and its knots (40), weights (41), control points (10/20/30) and fit points
// (11/21/31) in file order. Each 10 or 11 begins a point that the 20/30 or 21/31 after it
// complete. Its normal (210/220/230) does not mark the record as extruded.
class KDxfSpline : public KDxfEntity
{
public:
    KDxfSpline() : KDxfEntity(Spline) {}

    bool parseCode(int code, dxfReader *reader);
    // A spline keeps its coordinates.
    void applyExtrusion() override;

    KDxfCoord normal;
    KDxfCoord startTangent;         // 12/22/32
    KDxfCoord endTangent;           // 13/23/33
    int flags = 0;                  // 70
    int degree = 0;                 // 71
    int knotCount = 0;              // 72, as the file gives it
    int controlCount = 0;           // 73, as the file gives it
    int fitCount = 0;               // 74, as the file gives it
    double knotTolerance = 1e-7;    // 42
    double controlTolerance = 1e-7; // 43
    double fitTolerance = 1e-7;     // 44
    std::vector<double> knots;
    std::vector<double> weights;
    std::vector<KDxfCoord> controlPoints;
    std::vector<KDxfCoord> fitPoints;

    // A new spline for a spline segment, owned by the caller: degree, the counts as read, the
    // control and fit points, the weights, nb = degree + controlCount, the first knotCount
    // knots (at most the list), knotmax the last knot of the list. A knot vector that does not
    // start with a repeated 0 (k(0) + k(1) above 1e-4, more than 2 knots) is clamped at its
    // start, with a debug line: knots 0 to 2, and 3 for a cubic, set to 0.
    K3Spline *cloneSpline();
    // The same with `points` as the control points, after setting knotCount to the size of the
    // knot list and controlCount to the number of points: every knot is copied.
    K3Spline *cloneSpline(const QVector<KPoint> &points);

    // The curve point at t from 0 to 1 over [0, last knot], from the basis row of all
    // degree + controlCount functions over the first knotCount knots; rational when there are
    // as many weights as control points. beginSplinePoint prepares the working fields below,
    // fillSplinePoint writes the point into out (Z 0). t = 1 gives the end of the last knot
    // span that is not empty.
    void beginSplinePoint();
    void fillSplinePoint(double t, X3Point &out);

    // Working fields of the evaluator, which alone fills and reads them.
    int spanCount = 0;
    std::vector<double> basisValues;
    std::vector<double> workKnots;
    double parameterScale = 0;

private:
    // The control and the fit point begun last; -1 before the first.
    int m_control = -1;
    int m_fit = -1;
};
