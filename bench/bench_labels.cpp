// The value label on the offscreen platform, one core: a number shown through a format (the
// format check included), an option picked with its font size, and the format check alone.
#include <screen/klabel.h>
#include <screen/numberformat.h>

#include <QApplication>
#include <benchmark/benchmark.h>

static void BM_LabelSetValueFormat(benchmark::State &state)
{
    KLabel label(nullptr, nullptr);
    label.parseFormat(QStringLiteral("%1.3f"));
    double v = 0;
    for (auto _ : state) {
        label.setValue(v);
        v += 0.001;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LabelSetValueFormat);

static void BM_LabelUpdateRadio(benchmark::State &state)
{
    KLabel label(nullptr, nullptr);
    label.setFormat(QStringLiteral("Idle=0=0.8;Run=1=1.5;Pause=2;Fault=5=1.2"), QString());
    label.fontPixelSize = 20;
    static const double Values[] = {0, 1, 2, 5, 3};
    int i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(label.updateRadio(Values[i]));
        i = (i + 1) % 5;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LabelUpdateRadio);

static void BM_NumberFormatCheck(benchmark::State &state)
{
    const QString format = QStringLiteral("X=%8.3f mm");
    for (auto _ : state)
        benchmark::DoNotOptimize(checkNumberFormat(format));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_NumberFormatCheck);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
