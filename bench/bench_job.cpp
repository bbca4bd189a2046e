// Job loading: source lines read and parsed per second, executed lines of a macro program,
// the time from the end of the read to the first parsed block.
#include "jobprograms.h"

#include <core/zelcncbase.h>
#include <machine/kgcodewriter.h>
#include <nc/zeljob.h>

#include <QDir>
#include <QFileInfo>
#include <QMutexLocker>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace
{

constexpr int SurfacingLines = 1000000;
constexpr int MacroLines = 200000;

struct Programs {
    Programs()
    {
        zelcnc = benchCore();
        surfacing = dir.filePath(QStringLiteral("surfacing.nc"));
        macro = dir.filePath(QStringLiteral("macro.nc"));
        writeSurfacingProgram(surfacing, SurfacingLines);
        writeMacroProgram(macro, MacroLines, &macroExecuted);
    }
    QTemporaryDir dir;
    QString surfacing;
    QString macro;
    qint64 macroExecuted = 0;
};

Programs &programs()
{
    static Programs p;
    return p;
}

// A job holding the lines of `path`, read but not parsed.
void readLines(ZelJob &job, const QString &path)
{
    {
        QMutexLocker locker(&job.jobLock);
        job.clearJob();
        job.jobLines.clear();
    }
    job.fileName = path;
    job.loadFile();
}

void parseAll(ZelJob &job)
{
    QMutexLocker locker(&job.jobLock);
    job.parseListStart(job.jobRecords);
    while (job.parseProgress < 1.0)
        job.readFileBlock(job.blockSize);
}

} // namespace

static void BM_JobReadSurfacing(benchmark::State &state)
{
    ZelJob job(nullptr, true);
    for (auto _ : state)
        readLines(job, programs().surfacing);
    state.SetItemsProcessed(int64_t(state.iterations()) * job.jobLines.size());
}
BENCHMARK(BM_JobReadSurfacing)->Unit(benchmark::kMillisecond)->Iterations(3);

static void BM_JobParseSurfacing(benchmark::State &state)
{
    ZelJob job(nullptr, true);
    readLines(job, programs().surfacing);
    for (auto _ : state)
        parseAll(job);
    state.SetItemsProcessed(int64_t(state.iterations()) * job.jobLines.size());
    state.counters["records"] = double(job.jobRecords->size());
}
BENCHMARK(BM_JobParseSurfacing)->Unit(benchmark::kMillisecond)->Iterations(3);

// The parsed records of the surfacing program written back as a G-code file.
static void BM_JobWriteSurfacing(benchmark::State &state)
{
    ZelJob job(nullptr, true);
    readLines(job, programs().surfacing);
    parseAll(job);
    const QString path = programs().dir.filePath(QStringLiteral("surfacing__converted__.nc"));
    const KGCodeWriter writer{KGCodeWriter::Settings()};
    bool written = true;
    for (auto _ : state)
        written = writer.write(job.jobRecords, path, false, nullptr, true, &job) && written;
    state.SetItemsProcessed(int64_t(state.iterations()) * job.jobRecords->size());
    state.counters["records"] = double(job.jobRecords->size());
    state.counters["file_MB"] = double(QFileInfo(path).size()) / 1e6;
    state.counters["written"] = written ? 1 : 0;
}
BENCHMARK(BM_JobWriteSurfacing)->Unit(benchmark::kMillisecond)->Iterations(3);

// From the end of the read to the first block parsed: the index of the lines and one block.
static void BM_JobFirstBlock(benchmark::State &state)
{
    ZelJob job(nullptr, true);
    readLines(job, programs().surfacing);
    for (auto _ : state) {
        QMutexLocker locker(&job.jobLock);
        job.parseListStart(job.jobRecords);
    }
}
BENCHMARK(BM_JobFirstBlock)->Unit(benchmark::kMillisecond)->Iterations(10);

static void BM_JobMacroProgram(benchmark::State &state)
{
    ZelJob job(nullptr, true);
    readLines(job, programs().macro);
    for (auto _ : state)
        parseAll(job);
    state.SetItemsProcessed(int64_t(state.iterations()) * programs().macroExecuted);
    state.counters["error"] = job.parseError();
}
BENCHMARK(BM_JobMacroProgram)->Unit(benchmark::kMillisecond)->Iterations(3);
