// The job statistics report: a position update while a job cuts (every decoded position goes
// through it), a save of a day's jobs file of 10,000 records and the read-back at start of a
// jobs file of 100,000 lines.
#include "quietbenchmarks.h"

#include <app/zelreport.h>
#include <core/kglobal.h>
#include <machine/zelcnc.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

static const QDateTime Day(QDate(2024, 3, 5), QTime(8, 0));

// The report's clock, moved on by each position.
static qint64 &clockNow()
{
    static qint64 now = Day.toMSecsSinceEpoch();
    return now;
}

static void useFolder(const QTemporaryDir &dir)
{
    kglobal.reportFolder = dir.path();
    clockNow() = Day.toMSecsSinceEpoch();
    ZelReport::setClock([] { return clockNow(); });
}

static dnc_report_record_t record(int i)
{
    dnc_report_record_t job;
    job.name = QStringLiteral("job-%1.nc").arg(i);
    job.firstStart = job.lastStart = Day;
    job.runTime = 3723999;
    job.cutTime = 60000;
    job.pierces = 3;
    job.cutLength = 12.3456f;
    job.totalLength = 20.0f;
    return job;
}

static void BM_ReportPosition(benchmark::State &state)
{
    QTemporaryDir dir;
    useFolder(dir);
    std::unique_ptr<ZelCNC> cnc(new ZelCNC);
    ZelReport report(cnc.get());
    for (int i = 0; i < 1000; ++i)
        report.dncRecords << record(i);
    report.programStarted(QStringLiteral("current.nc"));
    report.cuttingStarted();
    double x = 0;
    for (auto _ : state) {
        clockNow() += 1;
        x += 0.5;
        report.appendPoint(x, 0);
    }
    benchmark::DoNotOptimize(report.dncRecords.last().cutLength);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ReportPosition);

static void BM_ReportSaveJobs(benchmark::State &state)
{
    QTemporaryDir dir;
    useFolder(dir);
    ZelReport report(nullptr);
    for (int i = 0; i < 10000; ++i)
        report.dncRecords << record(i);
    for (auto _ : state)
        benchmark::DoNotOptimize(report.saveDncStatistics());
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_ReportSaveJobs)->Unit(benchmark::kMillisecond);

static void BM_ReportReadJobs(benchmark::State &state)
{
    QTemporaryDir dir;
    useFolder(dir);
    QDir().mkpath(dir.path() + QStringLiteral("/dnc"));
    QFile file(dir.path() + QStringLiteral("/dnc/2024-03-05.csv"));
    if (!file.open(QIODevice::WriteOnly))
        state.SkipWithError("cannot write the jobs file");
    for (int i = 0; i < 100000; ++i)
        file.write(ZelReport::dncLine(record(i)));
    file.close();
    int records = 0;
    for (auto _ : state) {
        ZelReport report(nullptr);
        records = report.dncRecords.size();
    }
    if (records != 100000)
        state.SkipWithError("the file did not read back whole");
    state.SetItemsProcessed(state.iterations() * 100000);
}
BENCHMARK(BM_ReportReadJobs)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return runQuietBenchmarks(argc, argv, [] { ZelReport::setClock(nullptr); });
}
