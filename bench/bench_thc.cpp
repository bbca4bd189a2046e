// The full height-control configuration (`ZelCNC::thcConfigure`) with eight switched-on
// external units: the enable flag, the on delay, the units' settings (twice, as the push
// sends them), the controller's own height-control axis and the board's block. The core
// object keeps its records in a recording transport (counted, then dropped); the units' link
// queues are emptied after each push.
// And one data record of the height-control board (`ZelCNC::zelthcData`) with 200 display
// items in the profile, a quarter of them bound to the board's status and process words.
#include "quietbenchmarks.h"

#include <core/kdisplaybase.h>
#include <core/kxmlitem.h>
#include <machine/zelcnc.h>
#include <motion/ccommon_master.h>
#include <motion/crudp_master.h>
#include <motion/cwrite_master.h>
#include <motion/markerdevice.h>

#include <benchmark/benchmark.h>
#include <climits>
#include <memory>
#include <vector>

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
        KXmlItem *device = cnc->addItem(QString::asprintf("cnc-multidev-device-%d", n), QString());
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

constexpr int DisplayItems = 200;

// A value display that keeps the value, as the screen's displays do before they repaint.
class BenchDisplay : public KDisplayBase
{
public:
    using KDisplayBase::KDisplayBase;
    void setValue(double v, bool) override { value = v; }
};

void BM_ThcDataRecord(benchmark::State &state)
{
    std::unique_ptr<CountingCore> cnc(new CountingCore);
    cnc->setNotConfigured(false);
    cnc->addItem(QStringLiteral("display-arc-voltage"), 0.0);
    cnc->addItem(QStringLiteral("display-arc-voltage-ref"), 0.0);
    std::vector<std::unique_ptr<KXmlItem>> items;
    std::vector<std::unique_ptr<KDisplayBase>> displays;
    for (int i = 0; i < DisplayItems; ++i) {
        items.emplace_back(new KXmlItem);
        KXmlItem &item = *items.back();
        item.setAttribute(QStringLiteral("name"), QStringLiteral("display-item-%1").arg(i));
        const int kind = i % 8;
        item.plcType = kind == 0 ? KXmlItem::plc_thc_status
                                 : (kind == 1 ? KXmlItem::plc_thc_proc : KXmlItem::plc_inputs);
        item.Number = i % 16;
        displays.emplace_back(new BenchDisplay(&item));
        item.Display = displays.back().get();
        cnc->itemList.append(&item);
    }
    // Reference 1639, arc voltage 1500, process word 7, status 0x0002 (not reset).
    unsigned char record[29] = {};
    const int words[][2] = {{3, 1639}, {4, 1500}, {11, 7}, {12, 2}};
    for (const auto &w : words) {
        record[1 + 2 * w[0]] = quint8(w[1] & 0xFF);
        record[2 + 2 * w[0]] = quint8(w[1] >> 8);
    }
    for (auto _ : state)
        cnc->zelthcData(record, int(sizeof(record)));
    cnc->itemList.clear();
}
BENCHMARK(BM_ThcDataRecord)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    return runQuietBenchmarks(argc, argv);
}
