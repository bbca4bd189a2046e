// The job text editor popup on the offscreen platform, one core: a G-code keypad key reaching
// the text editor as a key click, and the load of a 1 MB and a 10 MB job file into the editor.
#include "corebenchmain.h"

#include <nc/zeljob.h>
#include <screen/ksimpleedit.h>
#include <screen/kvirtualkeypad.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace
{

ZelCNC *g_cnc = nullptr;

} // namespace

// The keypad's "G" key typed into the editor of an open popup; the editor is emptied every
// 64 keys, so that the line stays as long as a program line (a line of thousands of
// characters is laid out again on every key).
static void BM_KeypadKeyToEditor(benchmark::State &state)
{
    ZelJob job(nullptr, false);
    ZelJob *previous = KJob;
    KJob = &job;
    job.loadProgress = 1.0;
    KSimpleEdit edit(nullptr, true);
    edit.loadTimer()->stop();
    QAbstractButton *key = edit.keypad()->key(0);
    int typed = 0;
    for (auto _ : state) {
        key->click();
        if (++typed == 64) {
            state.PauseTiming();
            edit.editor()->clear();
            typed = 0;
            state.ResumeTiming();
        }
    }
    state.counters["keys/s"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    KJob = previous;
}
BENCHMARK(BM_KeypadKeyToEditor)->Unit(benchmark::kMicrosecond);

// A job file of about `MB` megabytes (G1 lines of 24 bytes) read and shown by loadFile.
static void BM_LoadJobIntoEditor(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("job.nc"));
    {
        QFile file(name);
        if (!file.open(QIODevice::WriteOnly)) {
            state.SkipWithError("cannot write the job file");
            return;
        }
        const qint64 bytes = state.range(0) * 1024 * 1024;
        QByteArray block;
        for (int i = 0; block.size() < 1024 * 1024; ++i)
            block += QString::asprintf("G1 X%07d.5 Y%06d\n", i % 10000000, i % 1000000).toLatin1();
        for (qint64 written = 0; written < bytes; written += block.size())
            file.write(block);
    }
    ZelJob job(nullptr, false);
    ZelJob *previous = KJob;
    KJob = &job;
    job.fileName = name;
    job.loadProgress = 1.0;
    qint64 lines = 0;
    for (auto _ : state) {
        KSimpleEdit edit(nullptr, false);
        edit.loadTimer()->stop();
        edit.loadFile();
        lines = edit.editor()->blockCount();
        state.PauseTiming();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
    state.counters["lines"] = double(lines);
    KJob = previous;
}
BENCHMARK(BM_LoadJobIntoEditor)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return runWithCore(argc, argv, g_cnc);
}
