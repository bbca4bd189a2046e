// The chip flasher's image loader on the GUI thread, inside the burn of the support page:
// a 512 KiB firmware image as 32768 data records of 16 bytes (about 1.4 MB of text).
#include <devices/lpc/klpc.h>
#include <devices/lpc/lpccontext.h>
#include <support/lpcscramble.h>

#include <benchmark/benchmark.h>

#include <QLoggingCategory>

static constexpr quint32 BenchSeed = 0x13572468u;
static constexpr quint32 BenchStep = 0x9E3779B9u;

static QByteArray firmwareText(int imageBytes)
{
    QByteArray text;
    text.reserve(imageBytes * 3);
    text += ":020000041A00E0\r\n";
    for (int offset = 0; offset < imageBytes; offset += 16) {
        QByteArray record;
        record += char(16);
        record += char((offset >> 8) & 0xFF);
        record += char(offset & 0xFF);
        record += char(0);
        for (int i = 0; i < 16; ++i)
            record += char((offset + i * 7) & 0xFF);
        quint8 sum = 0;
        for (char b : record)
            sum = quint8(sum + quint8(b));
        record += char(quint8(0x100 - sum));
        if ((offset & 0xFFFF) == 0 && offset > 0) {
            const int upper = 0x1A00 + (offset >> 16);
            QByteArray base;
            base += char(2);
            base += char(0);
            base += char(0);
            base += char(4);
            base += char(upper >> 8);
            base += char(upper & 0xFF);
            quint8 baseSum = 0;
            for (char b : base)
                baseSum = quint8(baseSum + quint8(b));
            base += char(quint8(0x100 - baseSum));
            text += ":" + base.toHex().toUpper() + "\r\n";
        }
        text += ":" + record.toHex().toUpper() + "\r\n";
    }
    text += ":00000001FF\r\n";
    return lpcScramble(text, BenchSeed, BenchStep);
}

// Goal: under 20 ms on one core.
static void BM_LpcLoad512KiB(benchmark::State &state)
{
    QLoggingCategory::setFilterRules(QStringLiteral("zel.devices.lpc.debug=false"));
    KLPC::setScrambleKey(BenchSeed, BenchStep);
    QByteArray text = firmwareText(512 * 1024);
    KLPC flasher;
    for (auto _ : state) {
        const int result = flasher.loadHexFile(&text);
        benchmark::DoNotOptimize(result);
        if (result != 0 || flasher.lpcContext().imageLength != 512u * 1024u)
            state.SkipWithError("the image did not load whole");
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * text.size());
}
BENCHMARK(BM_LpcLoad512KiB)->Unit(benchmark::kMillisecond);
