// The action parser of the key bindings on one core: `ZelCNC::parseHotkeyAction` over every key
// of the catalogue, one key per call in catalogue order, as the settings readers parse the
// bindings at profile load and the string entry point parses the texts it is handed. The keys
// without a number ("player-play-edge", "pendant-set-axis" ...) parse their whole text at every
// call. Goal: at most 2 µs per call.
#include "quietbenchmarks.h"

#include <machine/zelcnc.h>

#include <QString>
#include <QStringList>
#include <benchmark/benchmark.h>
#include <memory>

static void BM_ParseCatalogue(benchmark::State &state)
{
    std::unique_ptr<ZelCNC> cnc(new ZelCNC);
    const QStringList keys = cnc->hotkey_slot_keys;
    int row = 0;
    for (auto _ : state) {
        int number = -1;
        QString parameter;
        benchmark::DoNotOptimize(cnc->parseHotkeyAction(keys.at(row), number, parameter));
        benchmark::DoNotOptimize(number);
        if (++row == keys.size())
            row = 0;
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["keys"] = keys.size();
}
BENCHMARK(BM_ParseCatalogue);

// Texts that no family takes: every step runs and the answer is false.
static void BM_ParseUnknown(benchmark::State &state)
{
    std::unique_ptr<ZelCNC> cnc(new ZelCNC);
    const QString text = QStringLiteral("multidev-plc-run:");
    for (auto _ : state) {
        int number = -1;
        QString parameter;
        benchmark::DoNotOptimize(cnc->parseHotkeyAction(text, number, parameter));
    }
}
BENCHMARK(BM_ParseUnknown);

int main(int argc, char **argv)
{
    return runQuietBenchmarks(argc, argv);
}
