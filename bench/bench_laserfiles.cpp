// The laser cut chart file as the operator's buttons write it and the profile load reads it,
// the screen waiting: `ZelCNC::jsonCutchartSave` of 16 full modes into a temporary profile
// (the edited mode's items taken back first, the items shown again after), and
// `ZelCNC::jsonCutchartLoad` of that file.
#include "quietbenchmarks.h"

#include <core/kglobal.h>
#include <machine/zelcnc.h>

#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <memory>

namespace
{

// A core object for laser work in a profile of its own, with 16 modes of every field set and
// the laser screen's edit items.
struct LaserFilesBench {
    QTemporaryDir dir;
    kglobal_t saved = kglobal;
    std::unique_ptr<ZelCNC> cnc;

    LaserFilesBench()
    {
        kglobal.profilesRoot = dir.path();
        kglobal.currentProfile = QStringLiteral("laser");
        QDir().mkpath(kglobal.profileFolder(kglobal.currentProfile));
        cnc.reset(new ZelCNC);
        cnc->laser_cutting = true;
        cnc->setSVariable(7681, QStringLiteral("Mild steel"));
        cnc->setSVariable(7602, QStringLiteral("3 mm"));
        for (int n = 0; n < 16; ++n) {
            laser_cutting_mode_t *m = cnc->getOrCreateLaserMode(n);
            m->ModeName = QStringLiteral("Mode %1").arg(n);
            m->speed = 1000 + n;
            m->cut.power = qint16(800 + n);
            for (int k = 1; k <= 3; ++k)
                m->pierce[k].time = 0.25 * k;
            for (int j = 0; j < 4; ++j)
                m->ramp_power[j] = 25 * (j + 1);
        }
        for (const char *name : {"cut-speed", "cut-height", "cut-power", "cut-freq", "cut-duty",
                                 "cut-gas-type", "cut-gas-pressure", "cut-focus",
                                 "cut-pierce-type", "pierce1-power", "pierce2-power",
                                 "pierce3-power", "pierce1-time", "pierce2-time",
                                 "pierce3-time"})
            cnc->addItem(QStringLiteral("preset-laser-") + QLatin1String(name), 0.0);
        cnc->readLaserMode();
    }
    ~LaserFilesBench()
    {
        cnc.reset();
        kglobal = saved;
    }
};

void BM_JsonCutchartSave(benchmark::State &state)
{
    LaserFilesBench bench;
    for (auto _ : state)
        bench.cnc->jsonCutchartSave();
    state.SetLabel("16 modes");
}
BENCHMARK(BM_JsonCutchartSave)->Unit(benchmark::kMillisecond);

void BM_JsonCutchartLoad(benchmark::State &state)
{
    LaserFilesBench bench;
    bench.cnc->jsonCutchartSave();
    for (auto _ : state)
        bench.cnc->jsonCutchartLoad();
    state.SetLabel("16 modes");
}
BENCHMARK(BM_JsonCutchartLoad)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return runQuietBenchmarks(argc, argv);
}
