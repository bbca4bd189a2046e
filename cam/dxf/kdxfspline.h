#pragma once

#include <cam/dxf/kdxfentity.h>

#include <vector>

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

    // Working fields of the conversion to Bezier pieces, which alone fills and reads them.
    int spanCount = 0;
    std::vector<double> basisValues;
    std::vector<double> workKnots;
    double parameterScale = 0;

private:
    // The control and the fit point begun last; -1 before the first.
    int m_control = -1;
    int m_fit = -1;
};
