// The interpreter's hot path on a five-axis job: the tool-tip length and the feed of every
// line, per record, with the default kinematics model (the x-y-z length and the feed over the
// axes) and with the head kinematics the application installs.
#include "benchcore.h"

#include <core/kinematicsmodel.h>
#include <core/qcmdrec.h>
#include <measure/engine/kheadkinematics.h>

#include <benchmark/benchmark.h>
#include <memory>
#include <random>
#include <vector>

namespace
{

constexpr int Records = 1000000;

// A head of A about X and B about Y (axes configuration 7).
class FiveAxisCore : public BenchMotionCore
{
public:
    int getAxesConfig() const override { return 7; }
    int axisType(int axis) const override { return axis < 5 ? axis : 0; }
};

// A seeded job of lines to random points with random A and B, each starting where the one
// before ends; one in four turns the head alone.
const std::vector<std::unique_ptr<QCmdRec>> &job()
{
    static const std::vector<std::unique_ptr<QCmdRec>> records = [] {
        std::vector<std::unique_ptr<QCmdRec>> out;
        out.reserve(Records);
        std::mt19937 random(20261230);
        std::uniform_real_distribution<double> linear(0, 500), angle(-1.2, 1.2);
        std::uniform_int_distribution<int> kind(0, 3);
        ZelXPoint at;
        for (int i = 0; i < Records; ++i) {
            auto rec = std::make_unique<QCmdRec>(QCmdRec::CodeLine);
            rec->start = at;
            if (kind(random) != 0) {
                at.x = linear(random);
                at.y = linear(random);
                at.z = linear(random) / 10;
            }
            at.a = angle(random);
            at.b = angle(random);
            rec->end = at;
            rec->state.setFeedSpeed(3000);
            out.push_back(std::move(rec));
        }
        return out;
    }();
    return records;
}

void run(benchmark::State &state, const KinematicsModel *model)
{
    FiveAxisCore core;
    ZelCNCBase *previous = zelcnc;
    zelcnc = &core;
    const auto &records = job();
    setKinematicsModel(model);
    for (auto _ : state) {
        double sum = 0.0;
        for (const auto &rec : records) {
            rec->rtcp = 0;
            double k = 1.0;
            sum += getLineLengthXYZBC(rec.get());
            sum += core.getFeedSpeedNR(rec.get(), k);
        }
        benchmark::DoNotOptimize(sum);
    }
    setKinematicsModel(nullptr);
    zelcnc = previous;
    state.SetItemsProcessed(state.iterations() * Records);
}

void BM_LengthAndFeed_DefaultModel(benchmark::State &state)
{
    run(state, nullptr);
}

void BM_LengthAndFeed_HeadKinematics(benchmark::State &state)
{
    static const KHeadKinematics model;
    run(state, &model);
}

} // namespace

BENCHMARK(BM_LengthAndFeed_DefaultModel)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LengthAndFeed_HeadKinematics)->Unit(benchmark::kMillisecond);
