// The settings window's build on the factory profile "default" (copied from the sources into a
// temporary profiles folder), with the pages of the folders above settings/ made by the
// factories the program installs: the 93 steps driven one after the other, each timed. The
// iteration's time is the slowest step (goal: under 20 ms, the build timer's period, so the
// screen keeps its pace while the tree fills); the mean step and the slowest step's number are
// counters. Beside it, the parameter editor's tree filled over the factory main document.
#include "factoryprofile.h"

#include <app/zelmain.h>
#include <core/kitemregistry.h>
#include <core/kxmlconfig.h>
#include <core/kxmlitem.h>
#include <machine/zelcnc.h>
#include <settings/k2tabsettings.h>
#include <settings/ksettings.h>

#include <QElapsedTimer>
#include <QTimer>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVector>
#include <benchmark/benchmark.h>
#include <memory>

// A HOME of the benchmark's own (the core object writes its files there) and the factory
// profile in force while this lives; the HOME before comes back after.
struct FactoryBenchHome {
    FactoryBenchHome() : saved(qgetenv("HOME")), set(qputenv("HOME", home.path().toLocal8Bit())) {}
    ~FactoryBenchHome() { qputenv("HOME", saved); }
    QTemporaryDir home;
    const QByteArray saved;
    const bool set;
    FactoryProfileCopy profile;
};

// Loads the factory profile copied into `home` into `cnc`; false (the benchmark skipped) when
// the copy failed.
static bool loadFactoryProfile(benchmark::State &state, const FactoryBenchHome &home, ZelCNC &cnc)
{
    if (!home.profile.copied()) {
        state.SkipWithError("the factory profile could not be copied");
        return false;
    }
    cnc.loadXmlVariables(kglobal.profileFolder(kglobal.currentProfile));
    return true;
}

static void BM_SettingsWindowStep(benchmark::State &state)
{
    FactoryBenchHome home;
    ZelCNC cnc;
    if (!loadFactoryProfile(state, home, cnc))
        return;
    setPanelViewFactories(true);
    double total = 0;
    int steps = 0;
    int slowestStep = 0;
    for (auto _ : state) {
        K2TabSettings settings;
        settings.buildTimer()->stop();
        double slowest = 0;
        while (settings.buildStep() < K2TabSettings::LastStep) {
            QElapsedTimer clock;
            clock.start();
            settings.addTabs();
            const double seconds = clock.nsecsElapsed() * 1e-9;
            total += seconds;
            ++steps;
            if (seconds > slowest) {
                slowest = seconds;
                slowestStep = settings.buildStep();
            }
        }
        state.SetIterationTime(slowest);
    }
    setPanelViewFactories(false);
    state.counters["mean step ms"] = steps ? total / steps * 1e3 : 0.0;
    state.counters["slowest step"] = slowestStep;
}
BENCHMARK(BM_SettingsWindowStep)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// The parameter editor opened in the tree form over the factory main document, the biggest the
// program ships: the editor built and its tree filled once, as the basic configuration dialog
// does when it opens (goal: under 200 ms). The counters: the document's items and the rows.
static void BM_ParameterTreeFill(benchmark::State &state)
{
    FactoryBenchHome home;
    ZelCNC cnc;
    if (!loadFactoryProfile(state, home, cnc))
        return;
    int rows = 0;
    for (auto _ : state) {
        KSettings editor(nullptr, KSettings::VariablesWidget, 1, 0);
        rows = 0;
        for (QTreeWidgetItemIterator it(editor.tree); *it; ++it)
            ++rows;
        benchmark::DoNotOptimize(rows);
    }
    QVector<KXmlItem *> items;
    cnc.registry().variablesDocument()->Root->buildList(&items);
    state.counters["items"] = items.size();
    state.counters["rows"] = rows;
}
BENCHMARK(BM_ParameterTreeFill)->Unit(benchmark::kMillisecond)->Iterations(20);
