// The live camera view on the offscreen platform: one paint of a 1280 x 720 picture in an
// 800 x 400 view (scaled to cover the view, cropped, centre lines and circle on top), without a
// core object (sensor correction 1). The view repaints 5 times a second and the camera sends 25
// pictures a second: a paint well under 40 ms keeps up with the stream.
#include <measure/cameraview.h>
#include <measure/capture/cvcapture.h>

#include <QApplication>
#include <QImage>

#include <benchmark/benchmark.h>

static void BM_CameraViewPaint(benchmark::State &state)
{
    CVCapture capture;
    QImage picture(1280, 720, QImage::Format_RGB888);
    picture.fill(QColor(90, 120, 150));
    QByteArray packed;
    for (int y = 0; y < picture.height(); ++y)
        packed.append(reinterpret_cast<const char *>(picture.constScanLine(y)), 1280 * 3);
    capture.Connected(1280, 720);
    capture.CadrRead(reinterpret_cast<uchar *>(packed.data()), 1280, 720);
    CameraView view(&capture, nullptr);
    view.init(QString(), QStringLiteral("red;1"), QStringLiteral("green;1;40"),
              QStringLiteral("800"), QStringLiteral("400"));
    view.show();
    QImage target(800, 400, QImage::Format_RGB32);
    for (auto _ : state) {
        view.render(&target);
        benchmark::DoNotOptimize(target.constBits());
    }
    state.counters["paints/s"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_CameraViewPaint)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
