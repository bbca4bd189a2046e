// The camera's capture worker on the recorded 640 x 480 clip held in memory: each iteration
// opens the clip, decodes and converts its four pictures to packed RGB, and releases it.
// Reports pictures per second. And the marker matcher's match on a region of interest.
#include <measure/capture/cffmpeg_cap.h>
#include <measure/capture/cprocessing.h>

#include <QFile>
#include <QImage>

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

// The marker matcher's one match: a 100 x 100 pattern searched in a 200 x 100 region of
// interest cut from a 640 x 480 picture of a black 40 x 40 marker on white, on the calling
// thread. Reported per match.
static void BM_CameraMatchRegion(benchmark::State &state)
{
    constexpr int dx = 640;
    constexpr int dy = 480;
    QByteArray picture(dx * dy * 3, char(255));
    for (int y = 220; y < 260; ++y)
        for (int x = 300; x < 340; ++x)
            for (int c = 0; c < 3; ++c)
                picture[(y * dx + x) * 3 + c] = 0;
    CProcessing matcher;
    matcher.setRoiSize(200, 100);
    // A pattern 100 x 100 on a region 100 high is not cut from it: the pattern is stored.
    QImage pattern(100, 100, QImage::Format_RGB888);
    pattern.fill(Qt::white);
    for (int y = 30; y < 70; ++y)
        for (int x = 30; x < 70; ++x)
            pattern.setPixel(x, y, qRgb(0, 0, 0));
    matcher.ProcessCadr(reinterpret_cast<uchar *>(picture.data()), dx, dy);
    for (auto _ : state) {
        matcher.savePattern(pattern);
        if (!matcher.matchNow()) {
            state.SkipWithError("the pattern was not matched");
            return;
        }
    }
    MarkerPos pos;
    matcher.GetMarkerPosition(&pos);
    state.counters["x"] = pos.x;
    state.counters["y"] = pos.y;
}
BENCHMARK(BM_CameraMatchRegion)->Unit(benchmark::kMicrosecond);
