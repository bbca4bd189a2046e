// The operating-system commands of screen items: a program of the second kind that ends at
// once, started and waited for with its output read, against the exit save that precedes
// every command.
#include "quietbenchmarks.h"

#include <core/kxmlitem.h>
#include <machine/zelcnc.h>

#include <QTemporaryDir>
#include <memory>

namespace
{

// The core object with its files in a temporary HOME.
struct SystemBench {
    SystemBench() : home(qgetenv("HOME"))
    {
        qputenv("HOME", dir.path().toLocal8Bit());
        cnc.reset(new ZelCNC);
        item.setAttribute(QStringLiteral("stdout-addr"), QStringLiteral("7"));
    }
    ~SystemBench()
    {
        cnc.reset();
        qputenv("HOME", home);
    }
    QTemporaryDir dir;
    QByteArray home;
    std::unique_ptr<ZelCNC> cnc;
    KXmlItem item;
};

} // namespace

// "true", waited for: the saves, the start, the wait and the (empty) output.
static void BM_System2CmdTrue(benchmark::State &state)
{
    SystemBench bench;
    for (auto _ : state)
        bench.cnc->system2Cmd(QStringLiteral("true"), nullptr);
}
BENCHMARK(BM_System2CmdTrue)->Unit(benchmark::kMillisecond);

// "printf x" into string variable 7.
static void BM_System2CmdOutput(benchmark::State &state)
{
    SystemBench bench;
    for (auto _ : state)
        bench.cnc->system2Cmd(QStringLiteral("printf x"), &bench.item);
    benchmark::DoNotOptimize(bench.cnc->getSVariable(7));
}
BENCHMARK(BM_System2CmdOutput)->Unit(benchmark::kMillisecond);

// The exit save alone: the store request, the position file and the two documents.
static void BM_ExitSave(benchmark::State &state)
{
    SystemBench bench;
    for (auto _ : state)
        bench.cnc->saveAll();
}
BENCHMARK(BM_ExitSave)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return runQuietBenchmarks(argc, argv);
}
