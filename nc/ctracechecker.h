#pragma once

#include <nc/kimport2d.h>
#include <nc/x3point.h>
#include <nc/zelxnpoint.h>

#include <QVector>

// Rebuilds a chain of short program lines as lines and circular arcs, so that a polyline
// approximation of a curve is cut as arcs. Arcs are fitted in x/y; a window of points whose z
// spans the tolerance or more stays lines. The caller fills `points` (in path order, program
// units), runs SimplifyLineArc() once and destroys the checker: one checker per chain, used by
// the parser's thread only.
class CTraceChecker
{
public:
    // `tolerance`: how far the points may stray from a fitted line or arc; `maxLength`: the
    // longest line that may belong to an arc (0: no arcs).
    CTraceChecker(float tolerance, float maxLength);

    // Thins the chain, fits arcs and joins what is left by lines. The chain is used up; the
    // segments run from its first to its last point, or there are none when the thinning
    // leaves a single point.
    QVector<KImport2D> SimplifyLineArc();

    // Steps of SimplifyLineArc.
    void CheckLine2();
    void CheckArcLines();
    // The z values of points k-2, k-1 and k span less than `delta`; true for k below 2.
    bool isPlane2(int k) const;
    // Gathers a window's circle centre; `status` 1 when taken, 0 when it lies more than three
    // tolerances from the mean of the centres gathered so far.
    void appendCenter(X3Point centre, int &status);
    void clearCenters();

    // Not used by the fitting.
    void SetDelta(float d) { delta = d; }
    void SetHDelta(float d) { hDelta = d; }
    static double Distance(const ZelXNPoint *p1, const ZelXNPoint *p2);
    bool isPlane(int n);
    // The mean of the gathered centres with z 0, the origin when there are none.
    X3Point getCenter() const;

    int arcCount = 0;
    QVector<KImport2D> result;
    float delta;
    float minStep;
    float maxLength2;
    QVector<ZelXNPoint> points;
    int planeAxis = 0;
    QVector<X3Point> centres;
    double sumX = 0.0;
    double sumY = 0.0;
    ZelXNPoint centrePoint;
    double hDelta = 0.05;
    int direction = 1;

private:
    // The window ending at point k: true when it continues the run. May gather its centre.
    bool checkWindow(int k, double &startAngle);
    // The arc of the run from the first point to point `last`, which becomes the first.
    void closeArc(int last);
    void addLine(int from, int to);
};
