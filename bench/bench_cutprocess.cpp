// The publication of a cut process as the cut process variables (`ZelCNC::cutprocess2vars`): 46
// G-variables through their items and effects and 36 string variables, as each process change
// a running job reports makes it. Two full records take turns, so every call changes every
// number; the variables document holds the 82 items of the block and, for the second range,
// 1,000 or 5,000 other items besides, as larger profiles do (the items of the block made after
// them, as a session's first process makes them). A third case loads the factory profile
// "default" (copied from the sources into a temporary profiles folder) before the first call.
#include "factoryprofile.h"
#include "quietbenchmarks.h"

#include <machine/ccutprocessdata.h>
#include <machine/zelcnc.h>

#include <benchmark/benchmark.h>
#include <memory>

namespace
{

CCutprocessData benchRecord(int k)
{
    CCutprocessData r;
    r.id = 100 + k;
    QString *const numbers[] = {
        &r.cutSpeed,           &r.cutSpeedLow,         &r.kerf,
        &r.materialThickness,  &r.timePreheat,         &r.timeSoftOxyStart,
        &r.agcIgnitionFuel,    &r.agcIgnitionOxyHeat,  &r.agcPreheatFuel,
        &r.agcPreheatOxyHeat,  &r.agcPierceFuel,       &r.agcPierceOxyHeat,
        &r.agcPierceOxyCut,    &r.agcCuttingFuel,      &r.agcCuttingOxyHeat,
        &r.agcCuttingOxyCut,   &r.agcPilotFuel,        &r.agcPilotOxyHeat,
        &r.mgcFuelPressure,    &r.mgcFuelFlowrate,     &r.mgcOxyHeatPressure,
        &r.mgcOxyHeatFlowrate, &r.mgcOxyCutPressure,   &r.pierceTime,
        &r.transferHeight,     &r.pierceHeight,        &r.cutHeight,
        &r.cutHeightDelay,     &r.setArcVoltage,       &r.creepTime,
        &r.creepSpeed,         &r.mixGas1,             &r.mixGas2,
        &r.autoPreflowPlasma,  &r.autoPreflowShield,   &r.autoCutflowPlasma,
        &r.autoCutflowShield,  &r.manualPreflowPlasma, &r.manualPreflowShield,
        &r.manualCutflowPlasma, &r.manualCutflowShield, &r.processCurrent,
        &r.setArcCurrent,      &r.cornerReduction};
    int n = 1;
    for (QString *field : numbers)
        *field = QString::number(n++ + 0.5 * k);
    r.torchType = QStringLiteral("HPR130XD");
    r.materialType = k ? QStringLiteral("Stainless") : QStringLiteral("Mild Steel");
    r.specificMaterial = QStringLiteral("S235");
    r.plasmaShieldGases = k ? QStringLiteral("H35 N2/N2") : QStringLiteral("O2/Air");
    r.process = k ? QStringLiteral("Fine") : QStringLiteral("Standard");
    r.vendor = QStringLiteral("Hypertherm");
    r.technology = QStringLiteral("Plasma");
    r.revision = QStringLiteral("R7");
    QString *const parts[] = {&r.shieldRetainingCap, &r.shield,       &r.nozzleRetainingCap,
                              &r.nozzle,             &r.swirlRing,    &r.electrode,
                              &r.waterTube,          &r.shieldCap,    &r.shieldCup,
                              &r.cartridge,          &r.plasmaGasDistributor,
                              &r.shieldGasDistributor, &r.shieldRetainer, &r.tip};
    for (QString *field : parts)
        *field = QStringLiteral("2206%1").arg(n++ + k);
    return r;
}

// The measured calls on `cnc`, two records taking turns.
void runCalls(benchmark::State &state, ZelCNC *cnc, int offset)
{
    CCutprocessData records[2] = {benchRecord(0), benchRecord(1)};
    // The block's items exist, as after the first process of a session.
    cnc->cutprocess2vars(offset, &records[1]);
    int k = 0;
    for (auto _ : state) {
        cnc->cutprocess2vars(offset, &records[k]);
        k ^= 1;
    }
    benchmark::DoNotOptimize(cnc->getFVariable(7605 + offset));
    state.SetItemsProcessed(state.iterations() * 82);
    state.SetLabel(offset ? "preview" : "active process");
}

void BM_Cutprocess2vars(benchmark::State &state)
{
    const int offset = int(state.range(0));
    const int otherItems = int(state.range(1));
    std::unique_ptr<ZelCNC> cnc(new ZelCNC);
    cnc->addItem(QStringLiteral("motion-feed-speed-xy"), 1000.0);
    for (int i = 0; i < otherItems; ++i)
        cnc->addItem(QStringLiteral("machine-option-%1").arg(i), double(i));
    runCalls(state, cnc.get(), offset);
}
BENCHMARK(BM_Cutprocess2vars)
    ->Args({0, 0})
    ->Args({100, 0})
    ->Args({0, 1000})
    ->Args({0, 5000})
    ->Args({100, 5000})
    ->Unit(benchmark::kMicrosecond);

// The same on the core object of the factory profile, loaded as a start loads it.
void BM_Cutprocess2varsFactoryProfile(benchmark::State &state)
{
    const int offset = int(state.range(0));
    FactoryProfileCopy profile;
    if (!profile.copied()) {
        state.SkipWithError("the factory profile could not be copied");
        return;
    }
    std::unique_ptr<ZelCNC> cnc(new ZelCNC);
    cnc->loadXMLs();
    runCalls(state, cnc.get(), offset);
    QVector<KXmlItem *> items;
    cnc->registry().variablesDocument()->Root->buildList(&items);
    state.counters["variables"] = double(items.size());
    state.counters["config_items"] = double(cnc->configItems.size());
}
BENCHMARK(BM_Cutprocess2varsFactoryProfile)->Arg(0)->Arg(100)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    return runQuietBenchmarks(argc, argv);
}
