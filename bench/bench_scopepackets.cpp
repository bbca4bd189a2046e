// The drive scope's sample packets as the core object's message handler hands them on: 1,000
// packets of 16 samples (every position error and speed trace chosen) into the scope's 16
// buffers of 500 values, with the repaint each packet asks for counted instead of drawn. The
// board sends 30 packets a second at most.
#include <machine/scopedatasink.h>
#include <machine/zelcnc.h>
#include <settings/qx5scope.h>

#include <QCheckBox>
#include <benchmark/benchmark.h>
#include <cstring>
#include <memory>
#include <vector>

namespace
{

class CountingScope : public QX5Scope
{
public:
    int repaints = 0;

protected:
    void repaintPlot() override { ++repaints; }
};

} // namespace

static void BM_ScopePackets(benchmark::State &state)
{
    std::unique_ptr<ZelCNC> cnc(new ZelCNC);
    setScopeDataSink(&addScopeData);
    CountingScope scope;
    scope.resize(1000, 500);
    scope.show();
    for (QCheckBox *box : scope.traceBoxes)
        box->setChecked(true);
    scope.setupPlot();
    constexpr int Packets = 1000;
    // Sub-type 's', then 16 little-endian samples that differ from packet to packet.
    std::vector<std::vector<unsigned char>> packets(Packets);
    for (int p = 0; p < Packets; ++p) {
        packets[size_t(p)].assign(1 + 4 * QX5Scope::Traces, 0);
        packets[size_t(p)][0] = 's';
        for (int n = 0; n < QX5Scope::Traces; ++n) {
            const qint32 v = (p * 37 + n * 101) % 4001 - 2000;
            std::memcpy(packets[size_t(p)].data() + 1 + 4 * n, &v, 4);
        }
    }
    for (auto _ : state) {
        for (std::vector<unsigned char> &packet : packets)
            cnc->messageData(packet.data(), int(packet.size()));
        benchmark::DoNotOptimize(scope.samples[15].last());
    }
    if (scope.repaints < Packets)
        state.SkipWithError("the packets did not reach the scope");
    setScopeDataSink(nullptr);
    cnc->stopHelperThreads();
}
BENCHMARK(BM_ScopePackets)->Unit(benchmark::kMillisecond);
