// The program pointer of the core object on the 1,000,000-line surfacing job with an M07 part
// start every 1,000 lines, parsed to its end beforehand: the progress handler for one record
// (`ZelCNC::dncLineChanged`, run on every tick of the 50 ms current-line timer), moving the
// pointer ten lines (`fakeMove`), one part (`playerSkipPart`) and to a picked point
// (`playerFind2dPoint`).
#include "jobprograms.h"
#include "quietbenchmarks.h"

#include <core/qcmdrec.h>
#include <machine/zelcnc.h>
#include <nc/zeljob.h>

#include <QFile>
#include <QMutexLocker>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace
{

constexpr int SurfacingLines = 1000000;
constexpr int PartEvery = 1000;

// A mill whose cutting-on code is M07.
class PartsCore : public ZelCNC
{
public:
    PartsCore()
    {
        xml_cfg.profile_type = 0;
        setNotConfigured(false);
    }
    QVector<int> cuttingOnMList() const override { return {2007}; }
};

// The surfacing program with every tenth of its row comments (one each 1,000 lines) made an
// M07 part start.
bool writePartsProgram(const QString &path)
{
    if (!writeSurfacingProgram(path, SurfacingLines))
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QList<QByteArray> lines = file.readAll().split('\n');
    file.close();
    for (int i = PartEvery; i < lines.size(); i += PartEvery)
        if (lines[i].startsWith('('))
            lines[i] = "M07";
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const QByteArray text = lines.join('\n');
    return file.write(text) == text.size();
}

struct Rig {
    Rig()
    {
        cnc = std::make_unique<PartsCore>();
        job = std::make_unique<ZelJob>(nullptr, false);
        KJob = job.get();
        const QString path = dir.filePath(QStringLiteral("parts.nc"));
        ok = writePartsProgram(path);
        job->loadFileNow(path);
        QMutexLocker lock(&job->jobLock);
        while (job->parseProgress < 1.0)
            job->readFileBlock(job->blockSize);
        records = job->jobRecords->size();
    }
    ~Rig()
    {
        KJob = nullptr;
        job.reset();
        cnc.reset();
    }
    // The pointer on the record of source line `line`.
    void pointAt(int line)
    {
        QCmdRec record;
        int index = -1;
        if (job->getCmdByLine(&record, 0, line, index, 1))
            cnc->setNCLine(record.srcLine, index, record.end);
    }
    QTemporaryDir dir;
    std::unique_ptr<PartsCore> cnc;
    std::unique_ptr<ZelJob> job;
    int records = 0;
    bool ok = false;
};

// Made by the first benchmark, ended before the application.
std::unique_ptr<Rig> theRig;

Rig &rig()
{
    if (!theRig)
        theRig = std::make_unique<Rig>();
    return *theRig;
}

} // namespace

static void BM_PointerProgress(benchmark::State &state)
{
    Rig &r = rig();
    const int middle = r.records / 2;
    int n = 0;
    for (auto _ : state) {
        // Progress moves on by one record each tick.
        r.cnc->setCurrentNC(middle + (n++ % 1000));
        r.cnc->dncLineChanged();
    }
    state.counters["records"] = r.records;
}
BENCHMARK(BM_PointerProgress)->Unit(benchmark::kMicrosecond);

static void BM_PointerFakeMove10(benchmark::State &state)
{
    Rig &r = rig();
    r.pointAt(SurfacingLines / 2 + 1);
    int n = 0;
    for (auto _ : state)
        r.cnc->fakeMove(n++ % 2 == 0 ? 10 : -10);
}
BENCHMARK(BM_PointerFakeMove10)->Unit(benchmark::kMicrosecond);

static void BM_PointerSkipPart(benchmark::State &state)
{
    Rig &r = rig();
    // On a part start, so that one part on and one back come to the same pair of starts.
    r.pointAt(SurfacingLines / 2);
    int n = 0;
    for (auto _ : state)
        r.cnc->playerSkipPart(n++ % 2 == 0 ? 1 : -1);
    // The part start it ends on, one part on or the one it began at.
    state.counters["line"] = r.cnc->currentNCLine();
}
BENCHMARK(BM_PointerSkipPart)->Unit(benchmark::kMillisecond);

static void BM_PointerFind2dPoint(benchmark::State &state)
{
    Rig &r = rig();
    int n = 0;
    for (auto _ : state) {
        // A point on a row in the middle of the job and one near its start: the search reads
        // every record either way.
        const double y = n++ % 2 == 0 ? 20000.0 : 100.0;
        r.cnc->playerFind2dPoint(12.3, y);
    }
    state.counters["line"] = r.cnc->currentNCLine();
}
BENCHMARK(BM_PointerFind2dPoint)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return runQuietBenchmarks(argc, argv, [] { theRig.reset(); });
}
