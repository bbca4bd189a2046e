// One exhaust tick (`ZelCNC::exhaustControlHandler`) over 32 sections along X, each 100 units
// long, the odd ones inverted, half of them on outputs 32 and above. "still": the head stands,
// nothing is sent; "moving": the head jumps between two ends of the table each tick, so every
// section changes, the listed outputs switch and both masks go out.
#include "quietbenchmarks.h"

#include <machine/zelcnc.h>

#include <benchmark/benchmark.h>
#include <memory>

namespace
{

constexpr int Sections = 32;

void BM_ExhaustTick(benchmark::State &state)
{
    const bool moving = state.range(0) != 0;
    std::unique_ptr<ZelCNC> cnc(new ZelCNC);
    cnc->exhaust_enabled = true;
    for (int i = 0; i < Sections; ++i) {
        auto *section = new exhaustcontrol_item_t;
        section->section_axis = 0;
        section->section_min = 100.0 * i;
        section->section_max = 100.0 * (i + 1);
        section->section_output = i < Sections / 2 ? i : 32 + i;
        section->section_inversion = i & 1;
        cnc->exhaust_sections.append(section);
    }
    const double ends[2] = {50.0, 100.0 * Sections - 50.0};
    int k = 0;
    cnc->setVariable(5021, ends[0]);
    cnc->exhaustControlHandler();
    for (auto _ : state) {
        if (moving) {
            k ^= 1;
            cnc->setVariable(5021, ends[k]);
        }
        cnc->exhaustControlHandler();
    }
    state.SetLabel(moving ? "moving" : "still");
}
BENCHMARK(BM_ExhaustTick)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    return runQuietBenchmarks(argc, argv);
}
