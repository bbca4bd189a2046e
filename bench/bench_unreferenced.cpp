// The spline's band system makes building linear in the number of points, and the segment
// search makes an evaluation logarithmic. Goals on one core: a not-a-knot cubic through 100,000
// points within 20 ms, 1,000,000 evaluations on it within 200 ms.
#include <unreferenced/kspline.h>

#include <benchmark/benchmark.h>

#include <cmath>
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

} // namespace
