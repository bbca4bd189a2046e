// The spline's band system makes building linear in the number of points, and the segment
// search makes an evaluation logarithmic. Goals on one core: a not-a-knot cubic through 100,000
// points within 20 ms, 1,000,000 evaluations on it within 200 ms.
//
// The mesh slicer removes hidden parts pair by pair, so its time grows with the square of the
// segments of one pass: a sphere of 20,000 facets, 100 wide, cut at the reader's step of 0.2
// (500 passes of a few hundred section segments each). Goal: a pass within 10 ms.
#include <nc/kimport2d.h>
#include <unreferenced/cstlreader.h>
#include <unreferenced/kspline.h>

#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <array>
#include <cmath>
#include <cstring>
#include <random>

namespace {

void splinePoints(QVector<double> &x, QVector<double> &y, int count)
{
    std::mt19937 random(20270101);
    std::uniform_real_distribution<double> step(0.05, 0.5);
    x.resize(count);
    y.resize(count);
    double position = 12.5;
    for (int i = 0; i < count; ++i) {
        position += step(random);
        x[i] = position;
        y[i] = 40.0 * std::sin(position / 30.0) + 0.1 * position;
    }
}

void BM_SplineBuild(benchmark::State &state)
{
    QVector<double> x;
    QVector<double> y;
    splinePoints(x, y, 100000);
    for (auto _ : state) {
        KSpline spline;
        spline.setBoundary(KSpline::bd_not_a_knot, 0, KSpline::bd_not_a_knot, 0);
        benchmark::DoNotOptimize(spline.setPoints(x, y, KSpline::kspline_cubic));
    }
}
BENCHMARK(BM_SplineBuild)->Unit(benchmark::kMillisecond);

void BM_SplineEvaluate(benchmark::State &state)
{
    QVector<double> x;
    QVector<double> y;
    splinePoints(x, y, 100000);
    KSpline spline;
    spline.setBoundary(KSpline::bd_not_a_knot, 0, KSpline::bd_not_a_knot, 0);
    spline.setPoints(x, y, KSpline::kspline_cubic);
    std::mt19937 random(7);
    std::uniform_real_distribution<double> where(x.first(), x.last());
    QVector<double> at(1000000);
    for (double &v : at)
        v = where(random);
    for (auto _ : state) {
        double sum = 0.0;
        for (double v : at)
            sum += spline.getPoint(v);
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_SplineEvaluate)->Unit(benchmark::kMillisecond);

void appendStlFloat(QByteArray &bytes, double value)
{
    const float f = float(value);
    quint32 bits;
    std::memcpy(&bits, &f, sizeof bits);
    char le[4];
    qToLittleEndian(bits, le);
    bytes.append(le, 4);
}

// A binary STL sphere of radius 50 mm: 101 bands of 100 facets round, a fan at each pole and
// two triangles a cell between: 20,000 facets.
QByteArray stlSphere()
{
    const int bands = 101;
    const int around = 100;
    const double radius = 50.0;
    const auto point = [&](int band, int step) {
        const double theta = M_PI * band / bands;
        const double phi = 2.0 * M_PI * step / around;
        return std::array<double, 3>{radius * std::sin(theta) * std::cos(phi),
                                     radius * std::sin(theta) * std::sin(phi),
                                     radius * std::cos(theta)};
    };
    QByteArray bytes;
    quint32 count = 0;
    const auto facet = [&](const std::array<double, 3> &a, const std::array<double, 3> &b,
                           const std::array<double, 3> &c) {
        for (int k = 0; k < 3; ++k)
            appendStlFloat(bytes, (a[k] + b[k] + c[k]) / (3.0 * radius));
        for (const auto *p : {&a, &b, &c})
            for (double v : *p)
                appendStlFloat(bytes, v);
        bytes.append(2, '\0');
        ++count;
    };
    for (int band = 0; band < bands; ++band) {
        for (int step = 0; step < around; ++step) {
            const auto a = point(band, step);
            const auto b = point(band + 1, step);
            const auto c = point(band + 1, step + 1);
            const auto d = point(band, step + 1);
            if (band > 0)
                facet(a, b, d);
            if (band + 1 < bands)
                facet(d, b, c);
        }
    }
    char le[4];
    qToLittleEndian(count, le);
    return QByteArray(80, '\0') + QByteArray(le, 4) + bytes;
}

void BM_STLReadSphere(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("sphere.stl"));
    QFile file(name);
    if (!file.open(QIODevice::WriteOnly) || file.write(stlSphere()) < 0) {
        state.SkipWithError("cannot write the sphere");
        return;
    }
    file.close();
    qint64 segments = 0;
    for (auto _ : state) {
        CSTLReader reader;
        const QVector<KImport2D *> *path = reader.STLRead(name);
        segments = path ? path->size() : 0;
        benchmark::DoNotOptimize(segments);
    }
    state.counters["segments"] = double(segments);
    // The time of one of the 500 passes.
    state.counters["pass"] = benchmark::Counter(500, benchmark::Counter::kIsIterationInvariantRate |
                                                         benchmark::Counter::kInvert);
}
BENCHMARK(BM_STLReadSphere)->Unit(benchmark::kMillisecond);

} // namespace
