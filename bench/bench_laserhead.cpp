// One `ZelCNC::sendLaserMode`: the mode's copy taken from the table, its three frames built
// (the calibrated references from a table of 20 points, the ramp over three points) and sent
// as three device commands. The core object's records go to a recording transport that keeps
// them; it is emptied after each send, inside the timing. On a laser table (machine type 4)
// the mode goes as it stands; on a cutting table (3) the copy is changed first.
#include "quietbenchmarks.h"

#include <core/kcalibrationhc.h>
#include <machine/zelcnc.h>
#include <motion/cmd2core_t.h>

#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

namespace
{

class RecordingTransportCore : public ZelCNC
{
public:
    std::vector<std::unique_ptr<cmd2core_t>> records;
    qint64 sent = 0;

protected:
    void passToCoordinator(cmd2core_t *cmd) override
    {
        records.emplace_back(cmd);
        ++sent;
    }
};

void BM_SendLaserMode(benchmark::State &state)
{
    std::unique_ptr<RecordingTransportCore> cnc(new RecordingTransportCore);
    cnc->xml_cfg.profile_type = int(state.range(0));
    cnc->axisPulsesPerUnit[0] = 1000.0;
    cnc->axisPulsesPerUnit[1] = 1000.0;
    cnc->interpolation_period = 0.001;
    cnc->boardFirmwareVersion = 16.5;
    cnc->laser_enabled = true;
    cnc->laser_initial_height = 5.0;
    cnc->setVariable(8295, 3000);
    QVector<calibration_hc_data_t> points;
    for (int i = 0; i < 20; ++i)
        points.append({0.5 * i, 0.0, 1000 + 50 * i});
    cnc->createCalibrationHC()->setPoints(points);
    cnc->editLaserMode(3, [](laser_cutting_mode_t &m) {
        m.speed = 6000;
        m.pierce_type = 2;
        m.cut = {1.5, 1500, 5000, 50, 2, 1.2, -1.25, 0.0, 0.0, 0.0};
        m.pierce[1] = {3.0, 3000, 1000, 100, 1, 0.8, 2.0, 1.0, 0.0, 0.25};
        m.pierce[2] = {2.5, 600, 2000, 25, 0, 2.0, 0.5, 0.0, 0.0, 0.5};
        const int speeds[] = {0, 50, 100}, duties[] = {10, 40, 90}, powers[] = {10, 50, 80};
        for (int k = 0; k < 3; ++k) {
            m.ramp_speed[k] = speeds[k];
            m.ramp_duty[k] = duties[k];
            m.ramp_power[k] = powers[k];
        }
    });
    for (auto _ : state) {
        cnc->sendLaserMode(3);
        cnc->records.clear();
    }
    state.counters["records"] =
        benchmark::Counter(double(cnc->sent), benchmark::Counter::kAvgIterations);
    state.SetLabel(state.range(0) == 4 ? "laser table" : "cutting table");
}
BENCHMARK(BM_SendLaserMode)->Arg(4)->Arg(3)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    return runQuietBenchmarks(argc, argv);
}
