#pragma once

#include <QCoreApplication>
#include <QtGlobal>
#include <benchmark/benchmark.h>

// Runs the registered benchmarks in a Qt application whose debug log is quiet, as the program
// runs with debugging off: nothing is written.
inline int runQuietBenchmarks(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
