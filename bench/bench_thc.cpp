// The full height-control configuration (`ZelCNC::thcConfigure`) with eight switched-on
// external units: the enable flag, the on delay, the units' settings (twice, as the push
// sends them), the controller's own height-control axis and the board's block. The core
// object keeps its records in a recording transport (counted, then dropped); the units' link
// queues are emptied after each push.
#include "quietbenchmarks.h"

#include <machine/zelcnc.h>
#include <motion/ccommon_master.h>
#include <motion/crudp_master.h>
#include <motion/cwrite_master.h>
#include <motion/markerdevice.h>

#include <benchmark/benchmark.h>
#include <climits>
#include <memory>

namespace
{

constexpr int Units = 8;

class CountingCore : public ZelCNC
{
public:
    qint64 records = 0;

protected:
    void passToCoordinator(cmd2core_t *cmd) override
    {
        delete cmd;
        ++records;
    }
};

qint64 drainUnits(ZelCNC &cnc)
{
    qint64 n = 0;
    for (int i = 0; i < cnc.multidevCount(); ++i) {
        MarkerDevice *unit = cnc.multidev(i);
        while (cmd_struct *e = unit->master->writer->queue.takeFirst(INT_MAX)) {
            delete e;
            ++n;
        }
    }
    return n;
}

void BM_ThcConfigure(benchmark::State &state)
{
    CRUDP_Master::MasterPort = 0;
    std::unique_ptr<CountingCore> cnc(new CountingCore);
    cnc->addItem(QStringLiteral("cnc-multidev-count"), double(Units));
    for (int n = 1; n <= Units; ++n) {
        KXmlItem *device =
            cnc->addItem(QString::asprintf("cnc-multidev-device-%d", n), QString());
        device->setAttribute(QStringLiteral("ip-address"), QStringLiteral("127.0.0.1"));
        device->setAttribute(QStringLiteral("enabled"), QStringLiteral("no"));
    }
    cnc->initMultidev();
    for (int i = 0; i < Units; ++i)
        cnc->setVariable(7101 + i, 1);
    cnc->setGVariable(5702, 1);
    cnc->thc_control[0] = 1;
    cnc->thc_axis_plus0 = 1;
    cnc->thc_channel[0] = 17;
    cnc->thc_current_ref = 120;
    drainUnits(*cnc);
    qint64 unitCommands = 0;
    for (auto _ : state) {
        cnc->thcConfigure();
        unitCommands += drainUnits(*cnc);
    }
    state.counters["records"] =
        benchmark::Counter(double(cnc->records), benchmark::Counter::kAvgIterations);
    state.counters["unit_commands"] =
        benchmark::Counter(double(unitCommands), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ThcConfigure)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    return runQuietBenchmarks(argc, argv);
}
