// Jogging of the core object on one core: `ZelCNC::checkJogBorder`, which runs for every
// position packet, and `ZelCNC::setJogging` from the demand to the device command, with no
// coordinator behind the core object.
#include "quietbenchmarks.h"

#include <machine/zelcnc.h>

#include <benchmark/benchmark.h>
#include <memory>

// Eight axes at 1000 pulses per unit, soft limits -100..300 and a slow-down zone of 10 units
// on each; every axis at 150, outside the zone.
static std::unique_ptr<ZelCNC> jogCore()
{
    std::unique_ptr<ZelCNC> cnc(new ZelCNC);
    cnc->setNotConfigured(false);
    cnc->border_jog_mask = 511;
    for (int axis = 0; axis < 8; ++axis) {
        cnc->axisPulsesPerUnit[size_t(axis)] = 1000.0;
        cnc->axis_mapping[size_t(axis)] = 0;
        cnc->border_jog_distance[size_t(axis)] = 10;
        cnc->border_slow_down[size_t(axis)] = 0.5;
        cnc->setVariable(5421 + axis, -100);
        cnc->setVariable(5431 + axis, 300);
        cnc->setVariable(5021 + axis, 150);
        cnc->setVariable(7051 + axis, 0);
    }
    cnc->setVariable(7050, 1000);
    return cnc;
}

// range(0) axes jog; none is in its zone, so nothing is sent.
static void BM_CheckJogBorder(benchmark::State &state)
{
    std::unique_ptr<ZelCNC> cnc = jogCore();
    for (int axis = 0; axis < state.range(0); ++axis)
        cnc->jogVelocities[size_t(axis)] = 32767;
    for (auto _ : state)
        cnc->checkJogBorder();
}
BENCHMARK(BM_CheckJogBorder)->Arg(0)->Arg(1)->Arg(8);

// One jog start or stop of X (they alternate, so none is dropped), with Y jogging as well.
static void BM_SetJogging(benchmark::State &state)
{
    std::unique_ptr<ZelCNC> cnc = jogCore();
    cnc->jogVelocities[1] = 32767;
    int demand = 32767;
    for (auto _ : state) {
        cnc->setJogging(0, demand);
        demand = 32767 - demand;
    }
}
BENCHMARK(BM_SetJogging);

int main(int argc, char **argv)
{
    return runQuietBenchmarks(argc, argv);
}
