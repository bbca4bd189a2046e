// The unit model's calls that the interpreter makes for every record (ZelCNCBase: acceleration,
// cmdAcceleration, maxSpeed, getFeedSpeedNR, getCmdLength, fillRapidSpeed) over the records of
// the 1,000,000-line surfacing program, on a mill in axes configuration 0, and again with an a1
// axis of constant surface speed. Heap allocations made inside the measured loop are counted.
#include "allocationcount.h"
#include "benchcore.h"
#include "jobprograms.h"

#include <core/qcmdrec.h>
#include <core/zelcncbase.h>
#include <nc/zeljob.h>

#include <QMutexLocker>
#include <QTemporaryDir>
#include <atomic>
#include <benchmark/benchmark.h>

namespace
{

// A mill profile in the unit model's settings: feeds and rapids per minute, every acceleration
// set, 1000 steps per unit; axis a is mapped a1 and may count as constant surface speed.
class ModelCore : public BenchMotionCore
{
public:
    ModelCore()
    {
        setVariable(7030, 1000);
        setVariable(7031, 1000);
        setVariable(7033, 360);
        setVariable(7040, 3000);
        for (int axis = 0; axis < 8; ++axis) {
            setVariable(7041 + axis, axis < 2 ? 3000 : 1000);
            setVariable(5530 + axis, 1000);
        }
    }
    int kinematicsKind(int axis) const override { return axis == 3 ? aKind : 0; }

    int aKind = 0;
};

struct Surfacing {
    Surfacing() : job(nullptr, true)
    {
        zelcnc = &core;
        const QString path = dir.filePath(QStringLiteral("surfacing.nc"));
        writeSurfacingProgram(path, 1000000);
        job.fileName = path;
        job.loadFile();
        QMutexLocker locker(&job.jobLock);
        job.parseListStart(job.jobRecords);
        while (job.parseProgress < 1.0)
            job.readFileBlock(job.blockSize);
    }
    ModelCore core;
    QTemporaryDir dir;
    ZelJob job;
};

Surfacing &surfacing()
{
    static Surfacing s;
    return s;
}

void runRecords(benchmark::State &state, int aKind)
{
    Surfacing &s = surfacing();
    ModelCore &core = s.core;
    core.aKind = aKind;
    const QVector<QCmdRec *> &records = *s.job.jobRecords;
    long long allocations = 0;
    for (auto _ : state) {
        const long long before = benchAllocations.load(std::memory_order_relaxed);
        double sum = 0.0;
        for (QCmdRec *rec : records) {
            double ratio = 1.0;
            ZelXPoint speeds;
            for (int axis = 0; axis < 3; ++axis)
                sum += core.acceleration(axis) + core.maxSpeed(axis);
            sum += core.cmdAcceleration(rec);
            sum += core.getFeedSpeedNR(rec, ratio) + ratio;
            sum += core.getCmdLength(rec, 1);
            if (rec->code == QCmdRec::CodeRapid)
                sum += core.fillRapidSpeed(rec, speeds) + speeds.x;
        }
        benchmark::DoNotOptimize(sum);
        allocations += benchAllocations.load(std::memory_order_relaxed) - before;
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * records.size());
    state.counters["records"] = double(records.size());
    state.counters["allocations"] = double(allocations);
}

} // namespace

static void BM_MotionModelXYZ(benchmark::State &state)
{
    runRecords(state, 0);
}
BENCHMARK(BM_MotionModelXYZ)->Unit(benchmark::kMillisecond)->Iterations(5);

static void BM_MotionModelSurfaceSpeedA(benchmark::State &state)
{
    runRecords(state, 1);
}
BENCHMARK(BM_MotionModelSurfaceSpeedA)->Unit(benchmark::kMillisecond)->Iterations(5);

BENCHMARK_MAIN();
