// The flatbed Z correction table from 2,500 measured points of a 2 m x 1.25 m bed (a 50 x 50
// grid jittered with a fixed seed): the triangulation, the vertex heights and 4096 node
// look-ups.
#include "benchcore.h"

#include <measure/engine/fillcorrectionzarray.h>
#include <nc/x3point.h>

#include <QList>

#include <benchmark/benchmark.h>
#include <random>

static void BM_FillCorrectionZArray(benchmark::State &state)
{
    BenchCore core;
    core.setGVariable(5530, 200.0);
    core.setGVariable(5531, 200.0);
    std::mt19937 rng(1511);
    std::uniform_real_distribution<double> jitter(-5.0, 5.0);
    std::uniform_real_distribution<double> height(-1.0, 1.0);
    QList<X3Point> points;
    for (int i = 0; i < 50; ++i) {
        for (int j = 0; j < 50; ++j)
            points.append(X3Point(j * 40.0 + jitter(rng), i * 25.0 + jitter(rng), height(rng)));
    }
    static double table[64][64];
    int power = 0;
    for (auto _ : state) {
        fillCorrectionZArray(core, &points, 2000.0, 1250.0, power, table);
        benchmark::DoNotOptimize(table[17][23]);
    }
    state.counters["power"] = power;
}
BENCHMARK(BM_FillCorrectionZArray)->Unit(benchmark::kMillisecond);
