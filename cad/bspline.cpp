/*
 * Evaluates a Bezier curve from polynomial weights, moves or scales it, and turns it into straight
 * vertices for a contour. The sampling methods go through evaluate, so each of them overwrites the
 * scratch point. Every curve point is a weighted sum of the control points, so changing those is
 * enough to transform the whole curve.
 */
#include <cad/bspline.h>

#include <cam/kcontour.h>

#include <QPointF>
#include <QVector>
#include <algorithm>
#include <cmath>

KPoint BSpline::evaluate(double t)
{
    const double u = 1 - t;
    if (degree == 3) {
        // The weights add up to 1 for every t; t = 0.5 gives 0.125, 0.375, 0.375 and 0.125.
        const double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
        point = KPoint(a * p0.x + b * p1.x + c * p2.x + d * p3.x,
                       a * p0.y + b * p1.y + c * p2.y + d * p3.y);
    } else {
        const double a = u * u, b = 2 * u * t, c = t * t;
        point = KPoint(a * p0.x + b * p1.x + c * p3.x, a * p0.y + b * p1.y + c * p3.y);
    }
    return point;
}

void BSpline::fillBounds(QPointF *min, QPointF *max)
{
    // The box is only widened, so the caller must give it starting values and can pass several
    // curves through the same one.
    for (int k = 0; k < 6; ++k) {
        const KPoint p = evaluate(k / 6.0);
        min->setX(std::min(min->x(), p.x));
        min->setY(std::min(min->y(), p.y));
        max->setX(std::max(max->x(), p.x));
        max->setY(std::max(max->y(), p.y));
    }
}

void BSpline::translate(double dx, double dy)
{
    for (KPoint *p : {&p0, &p1, &p2, &p3}) {
        p->x += dx;
        p->y += dy;
    }
}

void BSpline::scale(double sx, double sy)
{
    for (KPoint *p : {&p0, &p1, &p2, &p3}) {
        p->x *= sx;
        p->y *= sy;
    }
}

void BSpline::splineToContour(KContour *contour, int maxPoints)
{
    if (!contour)
        return;
    const double along = std::fabs(p3.x - p2.x) + std::fabs(p2.x - p1.x) + std::fabs(p1.x - p0.x) +
                         std::fabs(p3.y - p2.y) + std::fabs(p2.y - p1.y) + std::fabs(p1.y - p0.y);
    // A curve of no finite length, or one longer than the caller allows, takes maxPoints.
    const double pieces = 10 * along + 1;
    // The finite and limit tests come before the cast, since converting a double beyond the range
    // of int is undefined. A length of 2.5 gives 26 pieces, or 20 when maxPoints is 20.
    const int n = std::isfinite(pieces) && pieces < maxPoints ? int(pieces) : maxPoints;
    QVector<cavc_vertex> list;
    list.append(cavc_vertex{p0.x, p0.y, 0.0});
    for (int i = 1; i < n; ++i) {
        const KPoint p = evaluate(double(i) / n);
        list.append(cavc_vertex{p.x, p.y, 0.0});
    }
    const cavc_vertex first{p0.x, p0.y, 0.0};
    // The sampling stops before t = 1, so the far end is p3 itself and carries no rounding.
    const cavc_vertex last{p3.x, p3.y, 0.0};
    if (!reversed) {
        contour->appendVertex(first);
        for (const cavc_vertex &v : list)
            contour->appendVertex(v);
        contour->appendVertex(last);
    } else {
        contour->appendVertex(last);
        for (int i = list.size() - 1; i >= 0; --i)
            contour->appendVertex(list[i]);
        contour->appendVertex(first);
    }
}
