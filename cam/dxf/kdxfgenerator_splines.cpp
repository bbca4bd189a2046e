/*
 * Turns a DXF spline into cubic Bezier segments appended to a part, by one of two routes.
 * splineToBezier samples the curve and fits new segments through the samples, while the other
 * route works on the control points themselves. There isSimpleSpline inserts knots, changing the
 * caller's points and the spline's knots together, and convertSimpleSplineToBezier must then be
 * given those same points. Both routes build their commands with bezierSegment.
 */
#include <cam/dxf/kdxfgenerator.h>

#include <cam/cadspline.h>
#include <cam/dxf/kdxfspline.h>
#include <cam/kimportpart.h>
#include <nc/k3spline.h>
#include <nc/kimport2d.h>
#include <nc/kpoint.h>

#include <QDebug>

#include <cmath>

namespace
{

// Samples of the fitted conversion for n control points: fewer per control point the longer
// the spline.
int splineSampleCount(int n)
{
    // The count drops at each border rather than growing steadily: 63 control points give 126
    // samples but 64 give 64, and 511 give 511 but 512 give 256.
    if (n <= 63)
        return 2 * n;
    if (n <= 511)
        return n;
    if (n <= 2047)
        return n / 2;
    if (n <= 8191)
        return n / 4;
    return n / 8;
}

// The segment is allocated here and not kept; both callers hand it straight to the part's
// appendCmd.
KImport2D *bezierSegment(const KPoint &p0, const KPoint &p1, const KPoint &p2, const KPoint &p3)
{
    auto *segment = new KImport2D(KImport2D::Spline);
    segment->initBezier3(p0, p1, p2, p3);
    return segment;
}

// Inserts u `times` times; false when an insertion was refused.
bool insertRepeated(QVector<KPoint> &points, QVector<double> &knots, double u, int degree,
                    int times)
{
    for (int i = 0; i < times; ++i) {
        const int before = knots.size();
        insertKnot(points, knots, u, degree);
        // insertKnot returns nothing, so an unchanged knot count is the only sign of a refusal.
        // Insertions made before it stay in both lists.
        if (knots.size() == before)
            return false;
    }
    return true;
}

} // namespace

// Accepts knots that run 0 0 0 0 1 1 1 2 2 2 and so on: after the first, every full group of three
// must equal its group number. In 0 0 0 0 1 1 1 1 the last knot belongs to no full group and is
// not looked at.
bool is_bezier_spline(QVector<double> *knots)
{
    if (!knots || knots->size() <= 3 || std::fabs(knots->at(0)) > 1e-6)
        return false;
    const QVector<double> &k = *knots;
    for (int j = 0; 3 * j + 3 < k.size(); ++j)
        for (int r = 1; r <= 3; ++r)
            if (!(std::fabs(k[3 * j + r] - j) <= 1e-6))
                return false;
    return true;
}

// Adds one knot and one control point without changing the curve's shape (Boehm's algorithm), for
// knots in ascending order. For degree 3 over 0 0 0 0 1 1 1 1 and u = 0.5, r is 3: the first point
// is copied, three midpoints of neighbours follow, and the last point is copied, making five.
void insertKnot(QVector<KPoint> &points, QVector<double> &knots, double u, int degree)
{
    const int n = points.size();
    const int p = degree;
    // The size test comes first because the range test indexes knots[p] and knots[n]. The range
    // test is negated so that a NaN is refused, and the sum is 64-bit so that a huge degree cannot
    // overflow it.
    if (p < 1 || n < 1 || qint64(knots.size()) < qint64(n) + p + 1 ||
        !(knots[p] <= u && u <= knots[n] && knots[p] < knots[n])) {
        qDebug() << "insertKnot: cannot insert" << u << "into degree" << p << "with" << n
                 << "control points over the knots" << knots;
        return;
    }
    // The span that holds u: k(r) <= u < k(r + 1), or at the curve's end the last span of the
    // range that is not empty, so that the points read stay within the list.
    int r = p;
    while (r < n - 1 && !(u < knots[r + 1]))
        ++r;
    // Ends at p at the latest, since knots[p] < knots[n] guarantees a span that is not empty.
    while (!(knots[r] < knots[r + 1]))
        --r;
    QVector<KPoint> out;
    out.reserve(n + 1);
    for (int i = 0; i <= r - p; ++i)
        out.append(points[i]);
    for (int i = r - p + 1; i <= r; ++i) {
        // The divisor cannot be zero: i <= r and i + p >= r + 1, so it covers at least the
        // non-empty span from r to r + 1.
        const double a = (u - knots[i]) / (knots[i + p] - knots[i]);
        out.append(KPoint((1 - a) * points[i - 1].x + a * points[i].x,
                          (1 - a) * points[i - 1].y + a * points[i].y));
    }
    for (int i = r + 1; i <= n; ++i)
        out.append(points[i - 1]);
    points = out;
    // Inserted only now, because the blend above needs the old knots; position r + 1 keeps them
    // ascending.
    knots.insert(r + 1, u);
}

void KDxfGenerator::splineToBezier(KDxfSpline *spline, KImportPart *part)
{
    if (!spline || !part || spline->controlPoints.size() < 2)
        return;
    const int n = int(spline->controlPoints.size());
    const int count = splineSampleCount(n);
    K3Spline curve;
    curve.degree = spline->degree;
    curve.control_list.reserve(n);
    for (const KDxfCoord &c : spline->controlPoints)
        curve.control_list.append({c.x, c.y});
    curve.knots = QVector<double>(spline->knots.begin(), spline->knots.end());
    curve.knotmax = curve.knots.isEmpty() ? 0.0 : curve.knots.last();

    CADSpline fit;
    const QVector<cavc_point> samples = curve.curveSamples(count);
    fit.xs.reserve(samples.size() + 2);
    fit.ys.reserve(samples.size() + 2);
    // The end control points frame the samples, so the fitted chain starts and ends exactly on
    // them.
    fit.xs.append(curve.control_list.first().x);
    fit.ys.append(curve.control_list.first().y);
    for (const cavc_point &q : samples) {
        fit.xs.append(q.x);
        fit.ys.append(q.y);
    }
    fit.xs.append(curve.control_list.last().x);
    fit.ys.append(curve.control_list.last().y);
    // Fills p1 and p2, the inner control points of each segment, and so needs xs and ys complete.
    // Segment i runs from fitted point i to i + 1.
    fit.fillP12();
    for (int i = 0; i < fit.p1x.size(); ++i)
        part->appendCmd(bezierSegment(KPoint(fit.xs[i], fit.ys[i]), KPoint(fit.p1x[i], fit.p1y[i]),
                                      KPoint(fit.p2x[i], fit.p2y[i]),
                                      KPoint(fit.xs[i + 1], fit.ys[i + 1])));
}

bool KDxfGenerator::isSimpleSpline(KDxfSpline *spline, QVector<KPoint> &points)
{
    if (!spline)
        return true;
    const int p = spline->degree;
    QVector<double> knots(spline->knots.begin(), spline->knots.end());

    // Every group of four from index 0 made four equal knots.
    for (int g = 0; g < knots.size(); g += 4) {
        bool inserted = true;
        while (inserted) {
            // Read anew on each pass, as an insertion shifts the later knots. In 0 0 0 0 1 2 2 2 2
            // the group at index 4 takes three more 1s, which push the 2s to index 8.
            const double v = knots[g];
            int members = 0;
            for (int i = g; i < g + 4 && i < knots.size(); ++i)
                members += std::fabs(knots[i] - v) <= 0.001 ? 1 : 0;
            if (members >= 4)
                break;
            inserted = insertRepeated(points, knots, v, p, 1);
        }
    }
    qDebug() << "KDxfGenerator::isSimpleSpline: multiplicities raised:" << knots;

    // The last knot a quarter of the knot count.
    const double last = knots.isEmpty() ? 0.0 : std::trunc(knots.last());
    // A last knot below 1 truncates to 0 and skips the scaling, which would divide by it.
    // Otherwise 12 knots ending at 2.4 give 3 / 2, a factor of 1.5.
    if (last != 0.0) {
        const double scale = double(knots.size() / 4) / last;
        if (std::fabs(scale - 1) > 0.01)
            for (double &k : knots)
                k *= scale;
    }
    qDebug() << "KDxfGenerator::isSimpleSpline: scaled:" << knots;

    // Each group starting at its index / 4.
    for (int g = 0; g < knots.size(); g += 4) {
        const double whole = g / 4;
        if (std::fabs(knots[g] - whole) > 0.001 && !insertRepeated(points, knots, whole, p, 4))
            break;
    }
    qDebug() << "KDxfGenerator::isSimpleSpline: whole-number groups:" << knots;

    // Whole cubic spans: three control points more for each.
    while ((points.size() - 1) % 3 != 0 && knots.size() > 4 &&
           insertRepeated(points, knots, (knots[0] + knots[4]) / 2, p, 4)) {
    }
    qDebug() << "KDxfGenerator::isSimpleSpline: spans completed:" << knots;

    // The new knots belong to the caller's points; spline->controlPoints keeps its old list.
    spline->knots.assign(knots.begin(), knots.end());
    return true;
}

void KDxfGenerator::convertSimpleSplineToBezier(KDxfSpline *spline, KImportPart *part,
                                                QVector<KPoint> &points)
{
    if (!spline || !part || spline->degree <= 0)
        return;
    const int spans = std::max(0, (points.size() - 1) / spline->degree);
    int drawn = 0;
    // Neighbouring segments share a point, so 7 points give 0 to 3 and 3 to 6. The second
    // condition guards the reads: 7 points of degree 2 count as 3 spans, but the third would need
    // point 9.
    for (int j = 0; j < spans && 3 * j + 3 < points.size(); ++j, ++drawn)
        part->appendCmd(
            bezierSegment(points[3 * j], points[3 * j + 1], points[3 * j + 2], points[3 * j + 3]));
    // lastPoint moves to the end of the last segment drawn and stays put when there was none.
    if (drawn > 0) {
        lastPoint.x = points[3 * drawn].x;
        lastPoint.y = points[3 * drawn].y;
    }
    qDebug() << "KDxfGenerator::convertSimpleSplineToBezier: degree" << spline->degree
             << "last knot" << (spline->knots.empty() ? 0.0 : spline->knots.back()) << "spans"
             << drawn;
}
