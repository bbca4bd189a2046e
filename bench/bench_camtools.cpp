// The job preparation tools of the CAM on one core. The cutter command file reader: a cutter
// file of about 20 MB written once to a temporary folder (1,000,000 "acut" moves in runs of 100
// between pen changes, and 10,000 splines of 20 points 500 units apart, each sampled into 48
// moves), converted into its G-code job beside it; goal: at most 3 s, about 7 MB of source a
// second. Reported as source lines a second; the time includes writing the job.
#include <cam/csailfilereader.h>

#include "quietbenchmarks.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <cmath>

namespace
{

QByteArray cutterFile(int *lines)
{
    QByteArray text;
    text.reserve(22 * 1000 * 1000);
    int count = 0;
    const auto add = [&](const QByteArray &line) {
        text += line;
        text += '\n';
        ++count;
    };
    add("start_plot");
    add("400 set_feedrate");
    int move = 0;
    for (int block = 0; block < 10000; ++block) {
        add(QByteArray::number(block % 8) + " pendown");
        for (int k = 0; k < 100; ++k, ++move)
            add(QByteArray::number(move % 40000) + ' ' + QByteArray::number((move * 7) % 30000) +
                " acut");
        add("1 penup");
        add(QByteArray::number(block % 4) + " start_spline");
        for (int p = 0; p < 20; ++p) {
            const int x = 500 * p + block % 1000;
            const int y = int(std::lround(3000 * std::sin(p * 0.3))) + block % 500;
            add(QByteArray::number(x) + ' ' + QByteArray::number(y) + " spline_pt");
        }
        add("end_spline");
    }
    add("flush_plot");
    *lines = count;
    return text;
}

void BM_CutterFileRead(benchmark::State &state)
{
    int lines = 0;
    const QByteArray text = cutterFile(&lines);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("part.uc"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size()) {
            state.SkipWithError("cannot write the cutter file");
            return;
        }
    }
    for (auto _ : state) {
        CSailFileReader reader(path);
        if (reader.ucfileread() != 0)
            state.SkipWithError("the conversion failed");
        benchmark::DoNotOptimize(reader.getLineNumber());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * text.size());
    state.counters["lines"] =
        benchmark::Counter(double(lines) * double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["source MB"] = double(text.size()) / 1e6;
    state.counters["job MB"] = double(QFile(path + QStringLiteral(".nc")).size()) / 1e6;
}
BENCHMARK(BM_CutterFileRead)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    return runQuietBenchmarks(argc, argv);
}
