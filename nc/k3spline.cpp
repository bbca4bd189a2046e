/*
 * Turns a spline given by control points, knots and weights into points or straight lines.
 * `sampleForm` first decides which formula fits the data, `samples` then evaluates the points
 * between the ends, and `contourPoints` or `splineToList` add the first and last control points.
 * Data that fail the knot test fall back to the control polygon, so `curvePoint` runs only on
 * knots that `knotsUsable` has passed. `swap_flag` reverses finished output, whereas `swap()`
 * reorders the stored data itself.
 */
#include <nc/k3spline.h>

#include <core/zelcncbase.h>
#include <nc/kimport2d.h>

#include <QDebug>
#include <QPointF>

#include <algorithm>
#include <climits>
#include <cmath>

namespace
{

// The length of one approximating piece: "dxf-spline-segment-length" of the import settings.
double splineSegmentLength()
{
    return zelcnc ? zelcnc->splineSegmentLength() : 0.01;
}

// A sample count worked in doubles: a segment length of 0 or below, or a control polygon of no
// length, never reaches an integer conversion as infinity or NaN.
int pieceCount(double limit, double floorCount, double length, double segment)
{
    double wanted = std::floor(length / segment + 1.0); // inf for segment 0, NaN for 0 / 0
    // The limit beats the floor count. Length 5 with segment 0.5 asks for 11 pieces; with limit 8
    // it gets 8.
    double n = std::fmin(limit, std::fmax(floorCount, wanted)); // fmax and fmin pass NaN by
    if (!(n >= 1.0))
        return 1;
    return n > double(INT_MAX / 2) ? INT_MAX / 2 : int(n);
}

} // namespace

K3Spline::K3Spline(const K3Spline *other)
{
    if (other)
        *this = *other;
}

void K3Spline::initBezier3(const KPoint &p0, const KPoint &p1, const KPoint &p2, const KPoint &p3)
{
    degree = 3;
    nknots = 0;
    ncontrol = 4;
    nfit = 0;
    control_list = {{p0.x, p0.y}, {p1.x, p1.y}, {p2.x, p2.y}, {p3.x, p3.y}};
    fit_list.clear();
    weights.clear();
    basis.clear();
    knots.clear();
    nb = 0;
    knotmax = 1.0;
}

void K3Spline::shift(double dx, double dy)
{
    for (cavc_point &p : control_list) {
        p.x += dx;
        p.y += dy;
    }
}

void K3Spline::scale(double sx, double sy)
{
    for (cavc_point &p : control_list) {
        p.x *= sx;
        p.y *= sy;
    }
}

void K3Spline::swap()
{
    std::reverse(control_list.begin(), control_list.end());
    std::reverse(fit_list.begin(), fit_list.end());
    std::reverse(weights.begin(), weights.end());
    std::reverse(knots.begin(), knots.end());
    // Reversed knots descend; mirroring them in knotmax makes them ascend again: 0 0 0 1 3 3 3
    // with knotmax 3 becomes 0 0 0 2 3 3 3.
    for (double &k : knots)
        k = knotmax - k;
    basis.clear();
}

double K3Spline::basisNURBS(int i, int p, double t, const QVector<double> &knots,
                            const QVector<double> &weights)
{
    if (i < 0 || p < 0 || qint64(i) + p + 1 >= knots.size())
        return 0.0;
    // row[j] holds N(i + j, q) while q runs from 0 to p.
    QVector<double> row(p + 1);
    for (int j = 0; j <= p; ++j) {
        const int k = i + j;
        const double w = k < weights.size() ? weights[k] : 1.0;
        row[j] = knots[k] <= t && t < knots[k + 1] ? w : 0.0;
    }
    for (int q = 1; q <= p; ++q) {
        // j must rise: row[j + 1] still has to hold its value of degree q - 1 when row[j] is
        // overwritten.
        for (int j = 0; j + q <= p; ++j) {
            const int k = i + j;
            double a = 0.0;
            double b = 0.0;
            // Repeated knots can make this width 0; the term then counts as 0 instead of dividing
            // by it.
            if (knots[k + q] != knots[k])
                a = (t - knots[k]) / (knots[k + q] - knots[k]) * row[j];
            if (knots[k + q + 1] != knots[k + 1])
                b = (knots[k + q + 1] - t) / (knots[k + q + 1] - knots[k + 1]) * row[j + 1];
            row[j] = a + b;
        }
    }
    return row[0];
}

bool K3Spline::knotsUsable() const
{
    const int n = control_list.size();
    const int p = degree;
    // Five control points of degree 3 need 9 knots; extra ones are accepted. The sum is taken in
    // 64 bits, so a huge degree cannot overflow it.
    if (p < 1 || n < 2 || qint64(n) + p + 1 > knots.size())
        return false;
    for (int k = 0; k < n + p; ++k) {
        // The negated test also rejects NaN.
        if (!(knots[k] <= knots[k + 1]))
            return false;
    }
    // A range of some width guarantees a span that is not empty, on which the searches in
    // `curvePoint` rely to end.
    return knots[p] < knots[n] && std::isfinite(knots[p]) && std::isfinite(knots[n]);
}

bool K3Spline::weightsUsable() const
{
    return !weights.isEmpty() && weights.size() == control_list.size();
}

cavc_point K3Spline::polygonPoint(double s) const
{
    const int n = control_list.size();
    if (n == 0)
        return {0.0, 0.0};
    if (n == 1 || !(s > 0.0))
        return control_list.first();
    if (!(s < 1.0))
        return control_list.last();
    // s runs over the legs by count, not by length: with four points, s = 0.5 gives at = 1.5, the
    // middle of the second leg.
    const double at = s * (n - 1);
    const int k = std::min(int(at), n - 2);
    const double f = at - k;
    const cavc_point &a = control_list[k];
    const cavc_point &b = control_list[k + 1];
    return {a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f};
}

cavc_point K3Spline::bezierPoint(double s) const
{
    const double r = 1.0 - s;
    const double c0 = r * r * r;
    const double c1 = 3 * r * r * s;
    const double c2 = 3 * r * s * s;
    const double c3 = s * s * s;
    const cavc_point *p = control_list.constData();
    return {c0 * p[0].x + c1 * p[1].x + c2 * p[2].x + c3 * p[3].x,
            c0 * p[0].y + c1 * p[1].y + c2 * p[2].y + c3 * p[3].y};
}

cavc_point K3Spline::curvePoint(double s, bool rational) const
{
    const int n = control_list.size();
    const int p = degree;
    const double lo = knots[p];
    const double hi = knots[n];
    const double u = lo + s * (hi - lo);

    // The span i (p <= i < n) with knots[i] <= u < knots[i + 1], not empty; the first or the
    // last such span at and beyond the ends of the range.
    int i;
    if (u <= lo) {
        i = p;
        while (!(knots[i] < knots[i + 1]))
            ++i;
    } else if (u >= hi) {
        i = n - 1;
        while (!(knots[i] < knots[i + 1]))
            --i;
    } else {
        // Bisection keeps knots[a] <= u < knots[b], so among repeated knots it stops at the last
        // one and the span found is not empty.
        int a = p;
        int b = n;
        while (b - a > 1) {
            const int mid = a + (b - a) / 2;
            if (u < knots[mid])
                b = mid;
            else
                a = mid;
        }
        i = a;
    }

    // The p + 1 basis values of the span that are not 0: N(i - p + r, p), r = 0 .. p.
    constexpr int Local = 16;
    double localN[Local], localLeft[Local], localRight[Local];
    QVector<double> heap;
    double *N = localN, *left = localLeft, *right = localRight;
    // Degrees up to 15 fit the stack arrays; a higher one splits a single heap block into three.
    if (p + 1 > Local) {
        heap.resize(3 * (p + 1));
        N = heap.data();
        left = N + p + 1;
        right = left + p + 1;
    }
    N[0] = 1.0;
    for (int j = 1; j <= p; ++j) {
        left[j] = u - knots[i + 1 - j];
        right[j] = knots[i + j] - u;
        double saved = 0.0;
        for (int r = 0; r < j; ++r) {
            // The divisor is the distance between two knots that enclose the span, so it is never
            // 0. With knots 0 0 1 1, degree 1 and u = 0.25 the values become 0.75 and 0.25.
            const double temp = N[r] / (right[r + 1] + left[j - r]);
            N[r] = saved + right[r + 1] * temp;
            saved = left[j - r] * temp;
        }
        N[j] = saved;
    }

    double x = 0.0, y = 0.0, w = 0.0;
    for (int r = 0; r <= p; ++r) {
        const int k = i - p + r;
        const double f = rational ? N[r] * weights[k] : N[r];
        x += control_list[k].x * f;
        y += control_list[k].y * f;
        w += f;
    }
    if (!rational)
        return {x, y};
    // Weights that cancel out or overflow leave no usable divisor; the polygon point at the same s
    // stands in.
    if (w == 0.0 || !std::isfinite(w))
        return polygonPoint(s);
    return {x / w, y / w};
}

cavc_point K3Spline::evaluateNURBS(double s) const
{
    if (control_list.isEmpty())
        return {0.0, 0.0};
    if (!knotsUsable())
        return polygonPoint(s);
    return curvePoint(s, weightsUsable());
}

K3Spline::Form K3Spline::sampleForm(bool bsplineAllowed) const
{
    const int n = control_list.size();
    const bool rational = weightsUsable();
    if (!weights.isEmpty() && !rational)
        qDebug() << "K3Spline: the" << weights.size() << "weights do not match the" << n
                 << "control points and are ignored";
    // Tested before the knots: four unweighted points of degree 3 are sampled as a Bezier whatever
    // knots they carry.
    if (!rational && n == 4 && degree == 3)
        return Form::Bezier;
    if (!rational && !bsplineAllowed)
        return Form::None;
    if (knotsUsable())
        return rational ? Form::Rational : Form::BSpline;
    qDebug() << "K3Spline: degree" << degree << "with" << knots.size() << "knots for" << n
             << "control points: the control polygon stands for the curve";
    return Form::Polygon;
}

QVector<cavc_point> K3Spline::samples(Form form, int count) const
{
    QVector<cavc_point> out;
    if (form == Form::None)
        return out;
    if (form == Form::Polygon) {
        out.reserve(control_list.size());
        for (int k = 1; k + 1 < control_list.size(); ++k)
            out.append(control_list[k]);
        return out;
    }
    out.reserve(count);
    // Both ends are left out: count 4 gives s = 0.25, 0.5 and 0.75.
    for (int j = 1; j < count; ++j) {
        const double s = double(j) / count;
        if (form == Form::Bezier)
            out.append(bezierPoint(s));
        else
            out.append(curvePoint(s, form == Form::Rational));
    }
    return out;
}

QVector<cavc_point> K3Spline::curveSamples(int count) const
{
    if (control_list.size() < 2)
        return {};
    // Returns the inner samples alone and in stored order; `swap_flag` is not applied here.
    return samples(sampleForm(true), count);
}

double K3Spline::polygonLength() const
{
    double length = 0.0;
    // |dx| + |dy| never falls short of the true length of a leg, so piece counts err upward: a leg
    // of (3, 4) counts 7, not 5.
    for (int k = 1; k < control_list.size(); ++k)
        length += std::fabs(control_list[k].x - control_list[k - 1].x) +
                  std::fabs(control_list[k].y - control_list[k - 1].y);
    return length;
}

QVector<cavc_point> K3Spline::contourPoints(int perSpan) const
{
    const int n = control_list.size();
    if (n < 2) {
        qDebug() << "SPLINE-ERROR:Not enough Control points:" << n;
        return {};
    }
    const Form form = sampleForm(true);
    int count = 1;
    if (form != Form::Polygon) {
        // Integer division: 7 control points of degree 3 make 2 spans, so perSpan 16 allows 2 to
        // 32 pieces.
        const double spans = std::max(1, n / std::max(1, degree));
        count = pieceCount(double(perSpan) * spans, spans, polygonLength(), splineSegmentLength());
    }
    const QVector<cavc_point> inner = samples(form, count);
    QVector<cavc_point> out;
    out.reserve(inner.size() + 2);
    out.append(control_list.first());
    out.append(inner);
    out.append(control_list.last());
    if (swap_flag)
        std::reverse(out.begin(), out.end());
    return out;
}

void K3Spline::splineToList(QVector<KImport2D *> *list, int perSpan) const
{
    const int n = control_list.size();
    if (n < 2) {
        qDebug() << "SPLINE-ERROR:Not enough Control points:" << n;
        return;
    }
    if (!list)
        return;
    // With nb at 0, an unweighted curve other than the four-point cubic yields no inner samples
    // and becomes one line between the end points.
    const Form form = sampleForm(nb > 0);
    int count = 1;
    // The cap grows with the legs of the polygon: four control points and perSpan 10 allow at most
    // 30 lines.
    if (form != Form::Polygon && form != Form::None)
        count = pieceCount(double(perSpan) * (n - 1), 1.0, polygonLength(), splineSegmentLength());
    QVector<cavc_point> chain;
    chain.append(control_list.first());
    const QVector<cavc_point> inner = samples(form, count);
    if (form == Form::Rational) {
        for (int j = 0; j < inner.size(); ++j)
            qDebug() << "WEIGHT==VERSION" << double(j + 1) / count << inner[j].x << inner[j].y;
    }
    chain.append(inner);
    chain.append(control_list.last());
    if (swap_flag)
        std::reverse(chain.begin(), chain.end());
    // The chain holds at least its two ends, so at least one line results, and each line starts
    // exactly where the one before it ended.
    for (int k = 1; k < chain.size(); ++k) {
        auto *line = new KImport2D(KImport2D::Line);
        line->initLine(chain[k - 1].x, chain[k - 1].y, chain[k].x, chain[k].y);
        list->append(line);
    }
}

void K3Spline::fillBounds(QPointF *min, QPointF *max) const
{
    if (!min || !max)
        return;
    // Only widens the box, so the caller must set min and max beforehand. Curve samples are used
    // because control points can lie off the curve; with fewer than two control points nothing
    // changes.
    for (const cavc_point &p : contourPoints(16)) {
        min->setX(std::min(min->x(), p.x));
        min->setY(std::min(min->y(), p.y));
        max->setX(std::max(max->x(), p.x));
        max->setY(std::max(max->y(), p.y));
    }
}
