// The program preview's meshes and its empty frame, under an X server with Mesa (xvfb-run -a):
// loading the eight built-in models, building the mesh of a lathe ring of radius 1000 with the
// ring step 0.5, and one frame of the empty scene (clear and swap, synchronous repaint). The
// render of the 1,000,000-line surfacing job into vertex data, block by block as the timers
// would chain them: the whole render, the longest block, the vertex memory per record; once
// with the job parsed beforehand, once parsed by the render's reads as after a load. A frame of
// that job drawn in slices of at most 50 ms of path strips (the slices counted, the longest and
// the whole frame timed), and the turned stock of a lathe job built from 500 rings.
#include "jobprograms.h"

#include <core/qcmdrec.h>
#include <core/zelcncbase.h>
#include <nc/zeljob.h>
#include <views/glmesh.h>
#include <views/lathering.h>
#include <views/modelwidget.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QMutexLocker>
#include <QTemporaryDir>
#include <QWindow>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cmath>

static void BM_PreviewLoadModels(benchmark::State &state)
{
    for (auto _ : state) {
        GLMesh meshes[GLMesh::ModelCount];
        quint32 vertices = 0;
        for (int i = 0; i < GLMesh::ModelCount; ++i) {
            meshes[i].SetMesh(i);
            vertices += meshes[i].vertexCount;
        }
        benchmark::DoNotOptimize(vertices);
    }
}
BENCHMARK(BM_PreviewLoadModels)->Unit(benchmark::kMillisecond);

static void BM_PreviewRingMesh(benchmark::State &state)
{
    LatheRing ring(0, 50, 1000, 900);
    GLMesh mesh;
    for (auto _ : state) {
        mesh.InitRing(&ring, 0.5f);
        benchmark::DoNotOptimize(mesh.ownedVertices);
    }
    state.counters["vertices"] = mesh.vertexCount;
}
BENCHMARK(BM_PreviewRingMesh)->Unit(benchmark::kMillisecond);

static void BM_PreviewEmptyFrame(benchmark::State &state)
{
    ModelWidget preview(nullptr, 1);
    preview.resize(800, 600);
    preview.show();
    // A frame is drawn once the window is mapped.
    for (int i = 0; i < 200 && !(preview.initialized && preview.testAttribute(Qt::WA_Mapped)); ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    if (!preview.initialized) {
        state.SkipWithError("no GL context (run under xvfb-run -a)");
        return;
    }
    const int before = preview.paintCount();
    for (auto _ : state)
        preview.updateGL();
    if (preview.paintCount() - before != int(state.iterations()))
        state.SkipWithError("the frames were not drawn");
}
BENCHMARK(BM_PreviewEmptyFrame)->Unit(benchmark::kMillisecond);

namespace
{

constexpr int SurfacingLines = 1000000;

struct SurfacingJob {
    SurfacingJob()
    {
        zelcnc = benchCore();
        path = dir.filePath(QStringLiteral("surfacing.nc"));
        writeSurfacingProgram(path, SurfacingLines);
    }
    QTemporaryDir dir;
    QString path;
};

SurfacingJob &surfacing()
{
    static SurfacingJob s;
    return s;
}

// The job's lines read from the file, the first block parsed and the job ready, as a load
// leaves it; with `parseAll` the whole program parsed as well.
void loadJob(ZelJob &job, bool parseAll)
{
    job.fileName = surfacing().path;
    job.loadFile();
    job.changeProgramL();
    if (parseAll) {
        QMutexLocker locker(&job.jobLock);
        while (job.parseProgress < 1.0)
            job.readFileBlock(job.blockSize);
    }
}

void renderJob(benchmark::State &state, bool parsed)
{
    ZelJob job(nullptr, false);
    ZelJob *kept = KJob;
    KJob = &job;
    ModelWidget preview(nullptr, 1);
    // The render makes no GL call; the widget stays hidden, so no frame is drawn meanwhile.
    preview.initialized = true;
    double longestMs = 0, totalMs = 0;
    int blocks = 0, records = 0;
    for (auto _ : state) {
        state.PauseTiming();
        loadJob(job, parsed);
        state.ResumeTiming();
        QElapsedTimer all, block;
        all.start();
        block.start();
        preview.changeProgramL();
        preview.renderPrgStart();
        double longest = double(block.nsecsElapsed()) / 1e6;
        int passes = 1;
        while (preview.renderBlockTimer.isActive()) {
            block.restart();
            preview.renderBlock();
            longest = std::max(longest, double(block.nsecsElapsed()) / 1e6);
            ++passes;
        }
        totalMs = double(all.nsecsElapsed()) / 1e6;
        longestMs = longest;
        blocks = passes;
        records = preview.renderCursor - 1;
    }
    KJob = kept;
    state.counters["total_ms"] = totalMs;
    state.counters["longest_block_ms"] = longestMs;
    state.counters["blocks"] = blocks;
    state.counters["records"] = records;
    state.counters["vertices"] = double(preview.vertices.size() / 3);
    state.counters["vertex_bytes_per_record"] =
        records > 0 ? double(preview.vertices.size() * sizeof(float)) / records : 0;
    state.counters["held_bytes_per_record"] =
        records > 0 ? double(preview.vertices.capacity() * sizeof(float) +
                             preview.stripLengths.capacity() * sizeof(int) +
                             preview.stripColors.capacity() * sizeof(float *)) /
                          records
                    : 0;
}

} // namespace

static void BM_PreviewRenderParsedJob(benchmark::State &state)
{
    renderJob(state, true);
}
BENCHMARK(BM_PreviewRenderParsedJob)->Unit(benchmark::kMillisecond)->Iterations(3);

static void BM_PreviewRenderLoadedJob(benchmark::State &state)
{
    renderJob(state, false);
}
BENCHMARK(BM_PreviewRenderLoadedJob)->Unit(benchmark::kMillisecond)->Iterations(3);

namespace
{

// Events until `done` holds (at most about two seconds).
template <class Done> bool settle(Done done)
{
    for (int i = 0; i < 200 && !done(); ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
}

} // namespace

static void BM_PreviewFrameOfMillionLines(benchmark::State &state)
{
    ZelJob job(nullptr, false);
    ZelJob *kept = KJob;
    KJob = &job;
    ModelWidget preview(nullptr, 1);
    preview.resize(800, 600);
    preview.show();
    if (!settle([&] { return preview.initialized && preview.testAttribute(Qt::WA_Mapped); })) {
        KJob = kept;
        state.SkipWithError("no GL context (run under xvfb-run -a)");
        return;
    }
    // Rendered hidden, so that no frame is drawn between the blocks.
    preview.hide();
    settle([&] { return !preview.testAttribute(Qt::WA_Mapped); });
    loadJob(job, true);
    preview.changeProgramL();
    preview.renderPrgStart();
    while (preview.renderBlockTimer.isActive())
        preview.renderBlock();
    preview.show();
    settle([&] {
        return preview.testAttribute(Qt::WA_Mapped) && preview.drawComplete &&
               !preview.drawMoreTimer.isActive();
    });

    double totalMs = 0, longestMs = 0;
    int slices = 0;
    for (auto _ : state) {
        QElapsedTimer all, slice;
        all.start();
        slice.start();
        // The first slice in the paint, the others as the 1 ms timer would run them.
        preview.updateGL();
        double longest = double(slice.nsecsElapsed()) / 1e6;
        int count = 1;
        while (!preview.drawComplete) {
            slice.restart();
            preview.drawMore();
            longest = std::max(longest, double(slice.nsecsElapsed()) / 1e6);
            ++count;
        }
        totalMs = double(all.nsecsElapsed()) / 1e6;
        longestMs = longest;
        slices = count;
    }
    KJob = kept;
    state.counters["total_ms"] = totalMs;
    state.counters["longest_slice_ms"] = longestMs;
    state.counters["slices"] = slices;
    state.counters["strips"] = preview.stripLengths.size();
    state.counters["vertices"] = double(preview.vertices.size() / 3);
}
BENCHMARK(BM_PreviewFrameOfMillionLines)->Unit(benchmark::kMillisecond)->Iterations(3);

// 500 line moves of a lathe job: a finishing profile (one ring a millimetre of Z, the radius
// waving between 15 and 25) or ten roughing passes of 50 rings each, 2 mm deeper each pass.
static void latheStock(benchmark::State &state, bool roughing)
{
    ModelWidget preview(nullptr, 1);
    preview.setModeLathe(true);
    std::vector<QCmdRec> moves;
    for (int i = 0; i < 500; ++i) {
        QCmdRec r(QCmdRec::CodeLine);
        if (roughing) {
            const double x = 40 - 2 * (i / 50), z = -(i % 50) * 2.0;
            r.start = ZelXPoint(x, 0, z);
            r.end = ZelXPoint(x, 0, z - 2);
        } else {
            r.start = ZelXPoint(20 + 5 * std::sin(i / 20.0), 0, -i);
            r.end = ZelXPoint(20 + 5 * std::sin((i + 1) / 20.0), 0, -i - 1);
        }
        moves.push_back(r);
    }
    int pieces = 0, meshes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        preview.EnvelopeClear();
        for (const QCmdRec &r : moves)
            preview.AddRing(&r);
        state.ResumeTiming();
        preview.MakeLathe();
        pieces = preview.stockRings.size();
        meshes = preview.ringMeshes.size();
    }
    state.counters["rings"] = double(moves.size());
    state.counters["pieces"] = pieces;
    state.counters["meshes"] = meshes;
}

static void BM_PreviewLatheStockProfile(benchmark::State &state)
{
    latheStock(state, false);
}
BENCHMARK(BM_PreviewLatheStockProfile)->Unit(benchmark::kMillisecond);

static void BM_PreviewLatheStockRoughing(benchmark::State &state)
{
    latheStock(state, true);
}
BENCHMARK(BM_PreviewLatheStockRoughing)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    QApplication app(argc, argv);
    Q_INIT_RESOURCE(zelcnc);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
