// The flatbed Z correction table from 2,500 measured points of a 2 m x 1.25 m bed (a 50 x 50
// grid jittered with a fixed seed): the triangulation, the vertex heights and 4096 node
// look-ups. The height-map correction of a 100,000-line job over 400 probed points of the
// same bed: the triangulation, the corner heights and the correction of every start and end
// (the G-code writer, the machine's, is left out: the records are handed over and counted).
// The whole correction a height-map apply runs on its worker: the surfacing program of
// 100,000 and of 1,000,000 lines read and parsed by a job of its own, corrected over 246
// probed points (6 x 41 over its 25 x 40,000 strip) and written by the machine's G-code writer.
// The height map's store of 100,000 points read into the list (from memory) and its text.
// The XY correction of a 100,000-line job over 40 camera markers (an 8 x 5 grid with seeded
// offsets): the marker log, the triangulation, the affine maps and every start and end moved.
// The aligner's cut job of a 100,000-point contour file (an ellipse with seeded height noise):
// read, smoothed, B angles, every point turned and written.
#include "benchcore.h"

#include "jobprograms.h"

#include <core/qcmdrec.h>
#include <machine/kgcodewriter.h>
#include <measure/engine/caligner.h>
#include <measure/engine/fillcorrectionzarray.h>
#include <measure/engine/zelcameradata.h>
#include <measure/engine/zelsurfacecorrection.h>
#include <nc/kheightmap.h>
#include <nc/ksurfacecorrectioninput.h>
#include <nc/x3point.h>
#include <nc/zeljob.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QVector>

#include <QList>

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cmath>
#include <random>

static void BM_FillCorrectionZArray(benchmark::State &state)
{
    BenchCore core;
    core.setGVariable(5530, 200.0);
    core.setGVariable(5531, 200.0);
    std::mt19937 rng(1511);
    std::uniform_real_distribution<double> jitter(-5.0, 5.0);
    std::uniform_real_distribution<double> height(-1.0, 1.0);
    QList<X3Point> points;
    for (int i = 0; i < 50; ++i) {
        for (int j = 0; j < 50; ++j)
            points.append(X3Point(j * 40.0 + jitter(rng), i * 25.0 + jitter(rng), height(rng)));
    }
    static double table[64][64];
    int power = 0;
    for (auto _ : state) {
        fillCorrectionZArray(core, &points, 2000.0, 1250.0, power, table);
        benchmark::DoNotOptimize(table[17][23]);
    }
    state.counters["power"] = power;
}
BENCHMARK(BM_FillCorrectionZArray)->Unit(benchmark::kMillisecond);

namespace
{

// A walk of 100,000 lines 5 to 40 long over the bed.
QVector<QCmdRec *> benchBedWalk(std::mt19937 &rng)
{
    std::uniform_real_distribution<double> step(-28.0, 28.0);
    QVector<QCmdRec *> job;
    job.reserve(100000);
    ZelXPoint at(1000, 600, 0);
    for (int i = 0; i < 100000; ++i) {
        QCmdRec *r = new QCmdRec(QCmdRec::CodeLine);
        r->start = at;
        at.x = std::min(1990.0, std::max(10.0, at.x + step(rng)));
        at.y = std::min(1180.0, std::max(10.0, at.y + step(rng)));
        r->end = at;
        job.append(r);
    }
    return job;
}

class MapCore : public BenchCore
{
public:
    KHeightMap *heightMap() override { return &map; }
    bool generateGCodes_FromPrg(QVector<QCmdRec *> *records, const QString &, bool,
                                KFlipTransformation *, bool, QObject *) override
    {
        written = records->size();
        return true;
    }

    KHeightMap map;
    int written = 0;
};

} // namespace

static void BM_ApplyZMap(benchmark::State &state)
{
    MapCore core;
    ZelCNCBase *previous = zelcnc;
    zelcnc = &core;
    core.setVariable(8250, 20.0); // segment length
    std::mt19937 rng(1512);
    std::uniform_real_distribution<double> jitter(-5.0, 5.0);
    std::uniform_real_distribution<double> height(-1.0, 1.0);
    for (int i = 0; i < 20; ++i) {
        for (int j = 0; j < 20; ++j)
            core.map.points.append(
                new X3Point(j * 100.0 + jitter(rng), i * 62.5 + jitter(rng), height(rng)));
    }
    QVector<QCmdRec *> job = benchBedWalk(rng);
    const ZelSurfaceCorrection correction;
    KSurfaceCorrectionInput input;
    input.take(core);
    for (auto _ : state)
        benchmark::DoNotOptimize(
            correction.applyZMap(&job, QStringLiteral("bench.nc"), input, nullptr));
    state.counters["records"] = core.written;
    qDeleteAll(job);
    zelcnc = previous;
}
BENCHMARK(BM_ApplyZMap)->Unit(benchmark::kMillisecond);

namespace
{

class WriterMapCore : public MapCore
{
public:
    bool generateGCodes_FromPrg(QVector<QCmdRec *> *records, const QString &name, bool append,
                                KFlipTransformation *transform, bool keepSourceText,
                                QObject *job) override
    {
        written = records->size();
        return writer.write(records, name, append, transform, keepSourceText,
                            qobject_cast<ZelJob *>(job));
    }
    const KGCodeWriter writer{KGCodeWriter::Settings()};
};

} // namespace

static void BM_HeightMapApplyJob(benchmark::State &state)
{
    const int lines = int(state.range(0));
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("surfacing.nc"));
    const QString target = dir.filePath(QStringLiteral("surfacing.nc__heights__.nc"));
    writeSurfacingProgram(source, lines);
    WriterMapCore core;
    ZelCNCBase *previous = zelcnc;
    zelcnc = &core;
    core.setVariable(8250, 20.0); // segment length
    std::mt19937 rng(2512);
    std::uniform_real_distribution<double> height(-1.0, 1.0);
    for (int i = 0; i < 41; ++i)
        for (int j = 0; j < 6; ++j)
            core.map.points.append(new X3Point(-5.0 + j * 7.0, -5.0 + i * 1000.25, height(rng)));
    const ZelSurfaceCorrection correction;
    KSurfaceCorrectionInput input;
    input.take(core);
    bool written = true;
    for (auto _ : state) {
        ZelJob job(nullptr, true);
        job.loadFileNow(source);
        written = correction.applyZMap(job.jobRecords, target, input, &job) && written;
    }
    state.counters["records"] = core.written;
    state.counters["written"] = written ? 1 : 0;
    state.counters["file_MB"] = double(QFileInfo(target).size()) / 1e6;
    zelcnc = previous;
}
BENCHMARK(BM_HeightMapApplyJob)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(1);

namespace
{

class CameraCore : public BenchCore
{
public:
    ZelCameraDataBase *cameraData() const override { return &data; }
    mutable ZelCameraData data;
};

} // namespace

static void BM_DoCorrectionXY(benchmark::State &state)
{
    CameraCore core;
    ZelCNCBase *previous = zelcnc;
    zelcnc = &core;
    // The marker logs go to a folder of their own.
    QTemporaryDir folder;
    const QString before = QDir::currentPath();
    QDir::setCurrent(folder.path());
    std::mt19937 rng(1513);
    std::uniform_real_distribution<double> offset(-1.5, 1.5);
    QVector<QCmdRec *> job = benchBedWalk(rng);
    QList<ZelCorrectionData> markers;
    for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 8; ++j)
            markers << ZelCorrectionData(j * 280.0 + 20, i * 290.0 + 20, offset(rng), offset(rng));
    const ZelSurfaceCorrection correction;
    QVector<QCmdRec *> corrected;
    corrected.reserve(job.size());
    for (auto _ : state) {
        state.PauseTiming();
        core.data.clearData();
        for (const ZelCorrectionData &m : markers)
            core.data.points.append(new ZelCorrectionData(m));
        qDeleteAll(corrected);
        corrected.clear();
        state.ResumeTiming();
        correction.doCorrectionXY(&job, &corrected, QStringLiteral("bench.nc"));
        benchmark::DoNotOptimize(corrected.size());
    }
    state.counters["records"] = corrected.size();
    qDeleteAll(corrected);
    qDeleteAll(job);
    QDir::setCurrent(before);
    zelcnc = previous;
}
BENCHMARK(BM_DoCorrectionXY)->Unit(benchmark::kMillisecond);

static void BM_HeightMapStore(benchmark::State &state)
{
    KHeightMap map;
    std::mt19937 rng(1513);
    std::uniform_real_distribution<double> coordinate(-1000.0, 3000.0);
    for (int i = 0; i < 100000; ++i)
        map.points.append(new X3Point(coordinate(rng), coordinate(rng), coordinate(rng) / 1000));
    QByteArray text = map.storeText();
    map.clearPoints();
    for (auto _ : state) {
        QBuffer buffer(&text);
        buffer.open(QIODevice::ReadOnly | QIODevice::Text);
        map.readStore(buffer);
        benchmark::DoNotOptimize(map.points.size());
        state.PauseTiming();
        map.clearPoints();
        state.ResumeTiming();
    }
    state.counters["bytes"] = text.size();
}
BENCHMARK(BM_HeightMapStore)->Unit(benchmark::kMillisecond);

static void BM_HeightMapStoreText(benchmark::State &state)
{
    KHeightMap map;
    std::mt19937 rng(1513);
    std::uniform_real_distribution<double> coordinate(-1000.0, 3000.0);
    for (int i = 0; i < 100000; ++i)
        map.points.append(new X3Point(coordinate(rng), coordinate(rng), coordinate(rng) / 1000));
    for (auto _ : state)
        benchmark::DoNotOptimize(map.storeText().size());
}
BENCHMARK(BM_HeightMapStoreText)->Unit(benchmark::kMillisecond);

static void BM_AlignerGenerateCut(benchmark::State &state)
{
    QTemporaryDir dir;
    const int points = 100000;
    std::mt19937 rng(1520);
    std::uniform_real_distribution<double> noise(-0.05, 0.05);
    QByteArray text;
    for (int i = 0; i < points; ++i) {
        const double t = 2 * M_PI * i / points;
        text += QByteArray::number(400 * std::cos(t), 'f', 4) + ' ' +
                QByteArray::number(250 * std::sin(t), 'f', 4) + ' ' +
                QByteArray::number(noise(rng), 'f', 4) + "\n";
    }
    QFile input(dir.filePath(QStringLiteral("contour.txt")));
    if (!input.open(QIODevice::WriteOnly) || input.write(text) != text.size()) {
        state.SkipWithError("the point file could not be written");
        return;
    }
    input.close();
    CAligner aligner;
    aligner.aAngle = 30;
    aligner.yOffset = 10;
    aligner.safeZ = 50;
    aligner.spindleSpeed = 12000;
    aligner.inputFileName = input.fileName();
    aligner.outputFileName = dir.filePath(QStringLiteral("contour--CUT.nc"));
    for (auto _ : state) {
        if (aligner.generateCut() != CAligner::Result::Written) {
            state.SkipWithError("no cut job");
            return;
        }
    }
    state.counters["points"] = aligner.contour().size();
    state.counters["bytes"] = QFileInfo(aligner.outputFileName).size();
}
BENCHMARK(BM_AlignerGenerateCut)->Unit(benchmark::kMillisecond);
