/*
 * Fits one spline per coordinate over a shared parameter, then samples all three at a count
 * derived from the polyline length. buildSpline drops the previous curve before it checks the new
 * points, so a refused list leaves getSpline nothing to sample. The params and values arrays serve
 * only the build, while samples is one buffer that later calls empty and refill.
 */
#include <cam/csplineinterpolation.h>

#include <cam/camlogging.h>
#include <core/numeric.h>

#include <cmath>

CSplineInterpolation::~CSplineInterpolation()
{
    clear();
}

bool CSplineInterpolation::buildSpline(const QList<X3Point> &points)
{
    const int n = points.size();
    pointCount = n;
    clear();
    length = 0.0;
    splineX.free_mem();
    splineY.free_mem();
    splineZ.free_mem();

    double total = 0.0;
    bool finite = true;
    for (int i = 0; i < n; ++i) {
        const X3Point &p = points.at(i);
        finite = finite && std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
        if (i > 0) {
            const X3Point &q = points.at(i - 1);
            total += std::sqrt((p.x - q.x) * (p.x - q.x) + (p.y - q.y) * (p.y - q.y) +
                               (p.z - q.z) * (p.z - q.z));
        }
    }
    // With fewer than three points the end condition has no interior row to repeat (two
    // points give 0 / 0); coordinates so far apart that their distance overflows would give
    // samples that are not numbers either.
    if (n < 3 || !finite || !std::isfinite(total)) {
        qCDebug(lcCam) << "CSplineInterpolation: curve refused," << n << "points, length" << total;
        return false;
    }

    params.resize(size_t(n));
    values.resize(size_t(n));
    // Five points give 0, 0.25, 0.5, 0.75 and 1. The values must strictly increase, because
    // build_spline divides by the distances between knots.
    for (int i = 0; i < n; ++i)
        params[size_t(i)] = double(i) / double(n - 1);
    cubic_spline *const splines[3] = {&splineX, &splineY, &splineZ};
    for (int axis = 0; axis < 3; ++axis) {
        for (int j = 0; j < n; ++j) {
            const X3Point &p = points.at(j);
            values[size_t(j)] = axis == 0 ? p.x : axis == 1 ? p.y : p.z;
        }
        splines[axis]->build_spline(params.data(), values.data(), size_t(n));
    }
    // The splines hold their own copies of the knots by now, so the scratch arrays can go.
    clear();
    length = total;
    return true;
}

QList<X3Point> *CSplineInterpolation::getSpline(double step)
{
    clear();
    if (!splineX.built() || !(step > 0.0))
        return &samples;
    const double ratio = length / step;
    // The cap is tested on the double, before the ratio is narrowed to an int. Length 52 at step 5
    // gives 10.4, hence 10 samples with 9 gaps of about 5.8.
    int count = ratio >= double(MaxSamples) ? MaxSamples : iround(ratio);
    if (count < 3)
        count = 3;
    qCWarning(lcCam) << "NewSpline n" << count;
    samples.reserve(count);
    for (int i = 0; i < count; ++i) {
        const double t = double(i) / double(count - 1);
        samples.append(X3Point(splineX.f(t), splineY.f(t), splineZ.f(t)));
    }
    return &samples;
}

void CSplineInterpolation::clear()
{
    // Swapping with an empty vector releases the capacity, which vector::clear would keep.
    std::vector<double>().swap(params);
    std::vector<double>().swap(values);
    samples.clear();
}
