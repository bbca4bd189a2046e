#pragma once

#include <machine/zelcnc.h>

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

// Runs the benchmarks of a screen executable with a core object in `core` whose files live
// in a temporary HOME, debug lines discarded; the application object is the caller's.
inline int runWithCore(int argc, char **argv, ZelCNC *&core)
{
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    QTemporaryDir home;
    qputenv("HOME", home.path().toLocal8Bit());
    auto cnc = std::make_unique<ZelCNC>();
    core = cnc.get();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    core = nullptr;
    cnc.reset();
    return 0;
}
