// The profile archive's writers over a profile of 300 XML files of 20 KB (about 6 MB): the
// ".prf" archive (`profile2ba`) and the database rows (`profile2DB`, into a temporary SQLite
// file, in one transaction as a save writes them). A save runs on the window thread, so the
// goal is at most 500 ms for the whole profile on one core; zlib at level 9 dominates.
#include "quietbenchmarks.h"

#include <core/kglobal.h>
#include <machine/zelcnc.h>

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <random>

static const int BenchProfileFiles = 300;
static const int BenchProfileFileBytes = 20 * 1024;

// A profile folder of XML-like files whose values vary as a real profile's do (seed fixed).
static qint64 writeBenchProfile(const QString &folder)
{
    std::mt19937 random(2103);
    std::uniform_real_distribution<double> value(-1500.0, 1500.0);
    qint64 total = 0;
    for (int i = 0; i < BenchProfileFiles; ++i) {
        QByteArray text = "<CNC>\n";
        int n = 0;
        while (text.size() < BenchProfileFileBytes)
            text += "  <value name=\"cnc-item-" + QByteArray::number(n++) + "\" value=\"" +
                    QByteArray::number(value(random), 'f', 4) + "\" min=\"-2000\" max=\"2000\"/>\n";
        text.truncate(BenchProfileFileBytes);
        const QString sub = folder + (i % 3 == 0 ? "/screens" : i % 3 == 1 ? "/plc" : "");
        QDir().mkpath(sub);
        QFile file(sub + QStringLiteral("/file-%1.xml").arg(i));
        if (!file.open(QIODevice::WriteOnly))
            return -1;
        total += file.write(text);
    }
    return total;
}

static void BM_Profile2ba(benchmark::State &state)
{
    QTemporaryDir dir;
    kglobal.profilesRoot = dir.path();
    const qint64 bytes = writeBenchProfile(dir.filePath("bench"));
    ZelCNC cnc;
    for (auto _ : state) {
        QByteArray archive;
        if (!cnc.profile2ba(dir.filePath("bench"), &archive)) {
            state.SkipWithError("the walk failed");
            return;
        }
        benchmark::DoNotOptimize(archive.data());
    }
    state.SetBytesProcessed(state.iterations() * bytes);
    state.counters["profile MB"] = double(bytes) / 1e6;
}
BENCHMARK(BM_Profile2ba)->Unit(benchmark::kMillisecond);

static void BM_Profile2DB(benchmark::State &state)
{
    QTemporaryDir dir;
    kglobal.profilesRoot = dir.path();
    const qint64 bytes = writeBenchProfile(dir.filePath("bench"));
    ZelCNC cnc;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "bench_rows");
        db.setDatabaseName(dir.filePath("profiles.sqlite"));
        db.open();
        QSqlQuery(db).exec(QStringLiteral(
            "CREATE TABLE Profiles_Content (id integer, FileName nvarchar(256), Path "
            "nvarchar(256), Content varbinary(256000), FileSize int );"));
        for (auto _ : state) {
            bool failed = false;
            db.transaction();
            QSqlQuery(db).exec(QStringLiteral("DELETE FROM Profiles_Content"));
            cnc.profile2DB(dir.filePath("bench"), 1, &db, &failed);
            db.commit();
            if (failed) {
                state.SkipWithError("an insert failed");
                break;
            }
        }
        db.close();
    }
    QSqlDatabase::removeDatabase("bench_rows");
    state.SetBytesProcessed(state.iterations() * bytes);
    state.counters["profile MB"] = double(bytes) / 1e6;
}
BENCHMARK(BM_Profile2DB)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return runQuietBenchmarks(argc, argv);
}
