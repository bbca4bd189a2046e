#pragma once

#include <QCoreApplication>
#include <QtGlobal>
#include <benchmark/benchmark.h>
#include <functional>

// Runs the registered benchmarks in a Qt application whose debug log is quiet, as the program
// runs with debugging off: nothing is written. `atEnd` runs while the application still exists.
inline int runQuietBenchmarks(int argc, char **argv, const std::function<void()> &atEnd = {})
{
    QCoreApplication app(argc, argv);
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (atEnd)
        atEnd();
    return 0;
}
