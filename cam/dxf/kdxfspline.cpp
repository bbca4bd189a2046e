/*
 * Collects the groups of a SPLINE and serves the curve in two ways: cloneSpline copies it into a
 * new K3Spline, while beginSplinePoint and fillSplinePoint evaluate it here. beginSplinePoint must
 * run before the first fillSplinePoint, and again after a change of degree, counts or knots, since
 * it copies what it needs of them into the working fields. Control points and weights are read
 * afresh for each point. The working row belongs to the object, so one spline cannot be evaluated
 * by two threads at once.
 */
#include <cam/dxf/kdxfspline.h>

#include <cam/dxf/dxfreader.h>
#include <nc/k3spline.h>

#include <QDebug>

#include <algorithm>
#include <climits>
#include <cmath>

namespace
{

// a + b held within int: the counts come from the file.
int boundedSum(int a, int b)
{
    // Added in 64 bits, since overflow of int is undefined: INT_MAX and 3 give INT_MAX.
    return int(std::clamp<qint64>(qint64(a) + b, INT_MIN, INT_MAX));
}

// The first `count` values of the list, at most all of them.
QVector<double> firstValues(const std::vector<double> &values, int count)
{
    // A negative count must become 0 before the cast, or size_t would turn it into a huge number.
    // Of 8 values, a count of 10 gives 8 and a count of -1 none.
    const size_t n = std::min(values.size(), size_t(std::max(count, 0)));
    return QVector<double>(values.begin(), values.begin() + qptrdiff(n));
}

} // namespace

bool KDxfSpline::parseCode(int code, dxfReader *reader)
{
    if (parsePointList(code, 10, reader, &controlPoints, &m_control) ||
        parsePointList(code, 11, reader, &fitPoints, &m_fit) ||
        parseCoord(code, 12, reader, &startTangent) || parseCoord(code, 13, reader, &endTangent) ||
        parseCoord(code, 210, reader, &normal))
        return true;
    switch (code) {
    case 40:
        knots.push_back(reader->doubleValue());
        break;
    case 41:
        weights.push_back(reader->doubleValue());
        break;
    case 42:
        knotTolerance = reader->doubleValue();
        break;
    case 43:
        controlTolerance = reader->doubleValue();
        break;
    case 44:
        fitTolerance = reader->doubleValue();
        break;
    case 70:
        flags = reader->intValue();
        break;
    case 71:
        degree = reader->intValue();
        break;
    case 72:
        knotCount = reader->intValue();
        reserveFromFile(&knots, knotCount);
        break;
    case 73:
        controlCount = reader->intValue();
        reserveFromFile(&controlPoints, controlCount);
        break;
    case 74:
        fitCount = reader->intValue();
        reserveFromFile(&fitPoints, fitCount);
        break;
    default:
        return KDxfEntity::parseCode(code, reader);
    }
    return true;
}

void KDxfSpline::applyExtrusion() {}

K3Spline *KDxfSpline::cloneSpline()
{
    auto *copy = new K3Spline;
    copy->degree = degree;
    copy->nknots = knotCount;
    copy->ncontrol = controlCount;
    copy->nfit = fitCount;
    copy->control_list.reserve(int(controlPoints.size()));
    // Only x and y go into the copy; the z of a control or fit point is dropped.
    for (const KDxfCoord &p : controlPoints)
        copy->control_list.append({p.x, p.y});
    copy->fit_list.reserve(int(fitPoints.size()));
    for (const KDxfCoord &p : fitPoints)
        copy->fit_list.append({p.x, p.y});
    copy->weights = QVector<double>(weights.begin(), weights.end());
    copy->nb = boundedSum(degree, controlCount);
    copy->knots = firstValues(knots, knotCount);
    QVector<double> &k = copy->knots;
    // A cubic with knots 1 1 1 1 2 2 2 2 has the sum 2 and becomes 0 0 0 0 2 2 2 2. Only the copy
    // changes; the knots of this object stay as read.
    if (k.size() > 2 && k[0] + k[1] > 1e-4) {
        qDebug() << "KDxfSpline::cloneSpline: the knots do not start clamped, their start is"
                 << "set to 0:" << k;
        const int clamped = degree == 3 ? 4 : 3;
        for (int i = 0; i < clamped && i < k.size(); ++i)
            k[i] = 0.0;
    }
    copy->knotmax = knots.empty() ? 0.0 : knots.back();
    copy->swap_flag = 0;
    return copy;
}

K3Spline *KDxfSpline::cloneSpline(const QVector<KPoint> &points)
{
    // Both counts stay changed in this object, so a later beginSplinePoint uses them, although
    // controlPoints still holds its own points. They are set before the call below because nb and
    // the copied knots are derived from them.
    knotCount = int(std::min(knots.size(), size_t(INT_MAX)));
    controlCount = points.size();
    K3Spline *copy = cloneSpline();
    // The call above filled this list from controlPoints; without the clear the new points would
    // follow the old ones.
    copy->control_list.clear();
    copy->control_list.reserve(points.size());
    for (const KPoint &p : points)
        copy->control_list.append({p.x, p.y});
    return copy;
}

void KDxfSpline::beginSplinePoint()
{
    // Degree 3 with 4 control points gives 7 functions of degree 0, which 8 knots delimit; each
    // degree up uses one, which leaves the 4 that the points need.
    spanCount = boundedSum(degree, controlCount);
    const size_t kept = std::min(knots.size(), size_t(std::max(knotCount, 0)));
    workKnots.assign(knots.begin(), knots.begin() + qptrdiff(kept));
    basisValues.clear();
    // Past the knots every basis value is 0: no room beyond them is needed.
    basisValues.reserve(std::min(size_t(std::max(spanCount, 0)), workKnots.size()) + 1);
    parameterScale = knots.empty() ? 0.0 : knots.back();
}

void KDxfSpline::fillSplinePoint(double t, X3Point &out)
{
    const double u = t * parameterScale;
    const std::vector<double> &k = workKnots;
    const int knotTotal = int(std::min(k.size(), size_t(INT_MAX)));
    // Basis values at and past the last knot are 0 however many the count asks for.
    const int count = std::clamp(spanCount, 0, knotTotal);
    // The last knot span that is not empty also holds its end, so t = 1 is the curve's end.
    int closing = -1;
    // For the knots 0 0 0 0 1 1 1 1 this finds j = 3. The spans are half open, so without it u = 1
    // would lie in none of them and the curve would end at (0, 0).
    for (int j = knotTotal - 2; j >= 0; --j) {
        if (k[size_t(j)] < k[size_t(j) + 1]) {
            closing = j;
            break;
        }
    }
    basisValues.assign(size_t(count), 0.0);
    for (int j = 0; j + 1 < knotTotal && j < count; ++j) {
        const double a = k[size_t(j)];
        const double b = k[size_t(j) + 1];
        if ((a <= u && u < b) || (j == closing && u == b))
            basisValues[size_t(j)] = 1.0;
    }
    // Cox-de Boor in place over the row; a term whose lower-degree value is 0 is skipped, and
    // so is one whose knots are missing.
    int live = count;
    // Entry j needs only the old entries j and j + 1, so going upwards one row is enough. For
    // knots 0 0 0 0 1 1 1 1 and u = 0.5 the row ends as 0.125, 0.375, 0.375, 0.125.
    for (int q = 1; q <= degree && live > 1; ++q, --live) {
        for (int j = 0; j + 1 < live; ++j) {
            double value = 0.0;
            const double left = basisValues[size_t(j)];
            const double right = basisValues[size_t(j) + 1];
            // Summed in 64 bits because the degree comes from the file; once the test holds, j + q
            // fits an int.
            if (left != 0.0 && qint64(j) + q < knotTotal) {
                const double d = k[size_t(j + q)] - k[size_t(j)];
                // Repeated knots make this difference 0; the term then counts as 0 instead of
                // dividing by it.
                if (d != 0.0)
                    value += (u - k[size_t(j)]) * left / d;
            }
            if (right != 0.0 && qint64(j) + q + 1 < knotTotal) {
                const double d = k[size_t(j + q + 1)] - k[size_t(j) + 1];
                if (d != 0.0)
                    value += (k[size_t(j + q + 1)] - u) * right / d;
            }
            basisValues[size_t(j)] = value;
        }
        // This entry still holds a value of the lower degree, which the sum over the control
        // points must not pick up.
        basisValues[size_t(live - 1)] = 0.0;
    }
    const size_t n = std::min(controlPoints.size(), basisValues.size());
    const bool rational = !weights.empty() && weights.size() == controlPoints.size();
    double x = 0.0, y = 0.0, wx = 0.0, wy = 0.0, w = 0.0;
    for (size_t j = 0; j < n; ++j) {
        const double b = basisValues[j];
        // The unweighted sums are always made, since they are the fallback when w turns out to be
        // 0.
        x += b * controlPoints[j].x;
        y += b * controlPoints[j].y;
        if (rational) {
            wx += b * weights[j] * controlPoints[j].x;
            wy += b * weights[j] * controlPoints[j].y;
            w += b * weights[j];
        }
    }
    // Weights that sum to 0 here give the point without them.
    if (rational && w != 0.0)
        out = X3Point(wx / w, wy / w, 0.0);
    else
        out = X3Point(x, y, 0.0);
}
