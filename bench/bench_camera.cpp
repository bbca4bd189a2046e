// The camera's capture worker on the recorded 640 x 480 clip held in memory: each iteration
// opens the clip, decodes and converts its four pictures to packed RGB, and releases it.
// Reports pictures per second.
#include <measure/capture/cffmpeg_cap.h>

#include <QFile>

#include <benchmark/benchmark.h>

static void BM_CameraDecodeConvert(benchmark::State &state)
{
    QFile file(QStringLiteral(ZEL_CAMERA_CLIP));
    if (!file.open(QIODevice::ReadOnly)) {
        state.SkipWithError("the recorded clip cannot be read");
        return;
    }
    CFFMpeg_Cap cap;
    cap.initChannel(QStringLiteral("camera.ts"));
    cap.setMemoryInput(file.readAll());
    int64_t pictures = 0;
    for (auto _ : state) {
        if (!cap.open()) {
            state.SkipWithError("the recorded clip does not open");
            return;
        }
        while (cap.read())
            ++pictures;
        cap.release();
    }
    state.counters["pictures/s"] =
        benchmark::Counter(double(pictures), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_CameraDecodeConvert)->Unit(benchmark::kMillisecond);
