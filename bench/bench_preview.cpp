// The program preview's meshes and its empty frame, under an X server with Mesa (xvfb-run -a):
// loading the eight built-in models, building the mesh of a lathe ring of radius 1000 with the
// ring step 0.5, and one frame of the empty scene (clear and swap, synchronous repaint).
#include <views/glmesh.h>
#include <views/lathering.h>
#include <views/modelwidget.h>

#include <QApplication>
#include <QWindow>
#include <benchmark/benchmark.h>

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

int main(int argc, char **argv)
{
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    QApplication app(argc, argv);
    Q_INIT_RESOURCE(zelcnc);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
