// The toolpath colour table the 2D view and the 3D preview read while painting: each lookup over
// codes -5 to 120 (in range, with and without an entry, and out of range), which must make no
// allocation, and a rebuild of the table from 100 entries.
#include "allocationcount.h"

#include <screen/kvisualisationcolor.h>

#include <benchmark/benchmark.h>

namespace
{

// 100 entries of codes 0 to 99 without code 37, so one code in range falls back; Colors owns
// them.
void fillHundredEntries()
{
    qDeleteAll(Colors);
    Colors.clear();
    for (int n = 0; n < 100; ++n) {
        auto *entry = new KVisualisationColor(QColor(n, 255 - n, 128));
        entry->colorH = QColor(255, n, 0);
        entry->code = n == 37 ? 1 : n;
        entry->width = 1 + n % 3;
        entry->widthH = 3;
        Colors.append(entry);
    }
    resetColorTable();
    fillColorTable();
}

template <class Lookup>
void lookupOverCodes(benchmark::State &state, Lookup lookup)
{
    fillHundredEntries();
    const long long before = benchAllocations.load();
    int code = -5;
    for (auto _ : state) {
        benchmark::DoNotOptimize(lookup(code));
        code = code == 120 ? -5 : code + 1;
    }
    if (benchAllocations.load() != before)
        state.SkipWithError("a lookup allocated");
}

void BM_GetColor2D(benchmark::State &state)
{
    double width = 1;
    lookupOverCodes(state, [&width](int code) { return getColor2D(code, width); });
}

void BM_GetColorH2D(benchmark::State &state)
{
    double width = 1;
    lookupOverCodes(state, [&width](int code) { return getColorH2D(code, width); });
}

void BM_GetColor3D(benchmark::State &state)
{
    lookupOverCodes(state, [](int code) { return getColor3D(code); });
}

// The rebuild the page runs at accept: reset, then 100 entries with their 3D colours.
void BM_FillHundredEntries(benchmark::State &state)
{
    fillHundredEntries();
    for (auto _ : state) {
        resetColorTable();
        fillColorTable();
        benchmark::DoNotOptimize(tColors3[99]);
    }
}

} // namespace

BENCHMARK(BM_GetColor2D)->Iterations(1000000);
BENCHMARK(BM_GetColorH2D)->Iterations(1000000);
BENCHMARK(BM_GetColor3D)->Iterations(1000000);
BENCHMARK(BM_FillHundredEntries);

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    qDeleteAll(Colors);
    Colors.clear();
    return 0;
}
