// The EtherCAT page on the offscreen platform, shown at 1280 x 1024: one refresh of its drive
// table with 64 stations reported, after the stations' match changed so that the slave table
// is filled again too (goal: under 2 ms), and a refresh that only fills the drive table.
#include "corebenchmain.h"

#include <machine/zelcnc.h>
#include <settings/k2tabethercat.h>

#include <QApplication>
#include <benchmark/benchmark.h>

namespace
{

ZelCNC *g_cnc = nullptr;

// 64 stations and drive values that change with `tick`, so every cell gets a new text.
void report(ZelCNC &cnc, int tick)
{
    cnc.ECATSlaveInfo.clear();
    for (int i = 0; i < K2TabEtherCAT::MaxStations; ++i) {
        ecat_slave_info_t slave;
        slave.position = quint32(i);
        slave.vendor_id = 0x2;
        slave.product_code = quint32(0x6010 + tick + i);
        slave.name = QStringLiteral("EL7211-%1").arg(i);
        cnc.ECATSlaveInfo.append(slave);
    }
    for (size_t d = 0; d < 8; ++d) {
        cnc.ecat_actual_pos[d] = 123456 + tick * 17 + int(d);
        cnc.ecat_pos_deviation[d] = tick % 40 - 20;
        cnc.ecat_status_words[d] = quint16(0x237 + tick % 2);
        cnc.ecat_error_codes[d] = quint16(tick % 3);
    }
}

} // namespace

// A refresh after the match flag changed: the drive table, the check and all 64 rows.
static void BM_EtherCATRefreshStations(benchmark::State &state)
{
    K2TabEtherCAT page;
    page.resize(1280, 1024);
    page.show();
    page.refreshTimer.stop();
    QApplication::processEvents();
    int tick = 0;
    for (auto _ : state) {
        state.PauseTiming();
        report(*g_cnc, ++tick);
        page.lastMatch = !g_cnc->ecat_slaves_ok;
        state.ResumeTiming();
        page.timerHandler();
    }
}

// A refresh of the drive table alone.
static void BM_EtherCATRefreshDrives(benchmark::State &state)
{
    K2TabEtherCAT page;
    page.resize(1280, 1024);
    page.show();
    page.refreshTimer.stop();
    report(*g_cnc, 0);
    page.updateSlaveList();
    QApplication::processEvents();
    int tick = 0;
    for (auto _ : state) {
        state.PauseTiming();
        report(*g_cnc, ++tick);
        state.ResumeTiming();
        page.timerHandler();
    }
}

BENCHMARK(BM_EtherCATRefreshStations)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EtherCATRefreshDrives)->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return runWithCore(argc, argv, g_cnc);
}
