#pragma once

#include <cam/clipperadapter.h>
#include <cam/nest/nest_individual_t.h>
#include <cam/nest/npart.h>

#include <QPointF>
#include <QVector>
#include <QtGlobal>

// The sort comparators and tolerant comparisons of nesting, and its small point and curve
// helpers on points of doubles (drawing or nesting units alike).

// Descending nesting area: true when a's area is above b's.
bool compareByArea(const NPart &a, const NPart &b);
// Best first: true when a leaves less part area off the sheets than b, or as much with a lower
// fitness. A candidate that places more always ranks before one that places less, whatever
// their scores.
bool comparePopulationByFitness(const nest_individual_t &a, const nest_individual_t &b);
// |a - b| < tolerance.
bool _almostEqual(double a, double b, double tolerance);
// Integers are equal or not.
bool _almostEqual(qint64 a, qint64 b);

// The helpers below are not called by the placement.
// Both coordinates within `tolerance`.
bool almostEqual(const QPointF &a, const QPointF &b, double tolerance = 1e-9);
// The squared distance below the squared `distance`.
bool _withinDistance(const QPointF &a, const QPointF &b, double distance);
double _degreesToRadians(double angle);
double _radiansToDegrees(double angle);
// The unit vector along v; v itself when its length is 0 or already 1.
QPointF _normalizeVector(const QPointF &v);
// p lies strictly between a and b on their segment (within 1e-9 across).
bool _onSegment(const QPointF &a, const QPointF &b, const QPointF &p);
// The crossing of lines AB and EF into `point`; false for parallel lines or, unless `infinite`,
// a crossing outside either segment.
bool _lineIntersect(const QPointF &a, const QPointF &b, const QPointF &e, const QPointF &f,
                    bool infinite, QPointF *point);
// Both coordinates within `tolerance`, point by point.
bool almostEqualPoints(const QVector<QPointF> &a, const QVector<QPointF> &b, double tolerance);
// The quadratic Bezier from p1 over control c1 to p2 is flat within `tolerance`.
bool isFlat2(const QPointF &p1, const QPointF &p2, const QPointF &c1, double tolerance);
// The cubic Bezier from p1 over c1 and c2 to p2 is flat within `tolerance`.
bool isFlat3(const QPointF &p1, const QPointF &p2, const QPointF &c1, const QPointF &c2,
             double tolerance);
// Seven points of the quadratic Bezier at t = 0, 1/6 ... 1.
QVector<QPointF> linearize2(const QPointF &p1, const QPointF &p2, const QPointF &c1,
                            double tolerance);
// The two halves of the quadratic Bezier split at t: {start, control, end} each.
QVector<QPointF> subdivide2(const QPointF &p1, const QPointF &p2, const QPointF &c1, double t);
// Gives an empty list.
QVector<QPointF> linearize3(const QPointF &p1, const QPointF &p2, const QPointF &c1,
                            const QPointF &c2, double tolerance);
// Does nothing.
void subdivide3(const QPointF &p1, const QPointF &p2, const QPointF &c1, const QPointF &c2,
                double t);
