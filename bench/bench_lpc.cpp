// The chip flasher's image loader on the GUI thread, inside the burn of the support page:
// a 512 KiB firmware image as 32768 data records of 16 bytes (about 1.4 MB of text); the
// transfer's encoding and a whole download on the worker thread.
#include <devices/lpc/klpc.h>
#include <devices/lpc/lpccontext.h>
#include <devices/lpc/lpcout.h>
#include <support/ispchippeer.h>
#include <support/lpcscramble.h>

#include <benchmark/benchmark.h>

#include <QLoggingCategory>
#include <QMutexLocker>

#include <cstdio>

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

// Goal: under 10 ms on one core. The UU-encoded transfer's own work for a 512 KiB image, without
// a port: every 45-byte line encoded and summed, and the checksum text of every 20 lines.
static void BM_LpcUuEncode512KiB(benchmark::State &state)
{
    constexpr quint32 imageBytes = 512 * 1024;
    QByteArray image(int(imageBytes), Qt::Uninitialized);
    for (quint32 i = 0; i < imageBytes; ++i)
        image[int(i)] = char((i * 7u + 3u) & 0xFFu);
    char line[128];
    char checksumText[32];
    for (auto _ : state) {
        unsigned checksum = 0;
        unsigned lines = 0;
        quint64 encoded = 0;
        for (quint64 at = 0; at < imageBytes; at += KLPC::UuLineBytes) {
            checksum += KLPC::uuEncodeLine(image, imageBytes, at, line);
            encoded += line[1];
            if (++lines == KLPC::UuGroupLines) {
                std::snprintf(checksumText, sizeof checksumText, "%u\r\n", checksum);
                benchmark::DoNotOptimize(checksumText);
                checksum = 0;
                lines = 0;
            }
        }
        benchmark::DoNotOptimize(encoded);
        benchmark::DoNotOptimize(checksum);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * imageBytes);
}
BENCHMARK(BM_LpcUuEncode512KiB)->Unit(benchmark::kMillisecond);

// Goal: under 2 s of CPU on one core. A whole download of 512 KiB (the flash of an LPC1768)
// against the in-memory chip peer: identification, erase, 128 blocks of 92 UU-encoded lines with
// their echoes and checksums, the copies and compares. The real line's speed is the chip's; this is
// the flasher's own work and the peer's beside it.
static void BM_LpcDownload512KiB(benchmark::State &state)
{
    QLoggingCategory::setFilterRules(QStringLiteral("zel.devices.lpc.debug=false"));
    constexpr int imageBytes = 512 * 1024;
    QByteArray image(imageBytes, Qt::Uninitialized);
    quint32 value = 0x2015u;
    for (int i = 0; i < imageBytes; ++i) {
        value = value * 1103515245u + 12345u;
        image[i] = char(value >> 24);
    }
    QVector<quint32> sectors(16, 4096);
    sectors += QVector<quint32>(14, 32768);
    for (auto _ : state) {
        IspChipPeer peer;
        peer.setPartId(0x26013F37u);
        peer.setMemory(0, sectors, 0x10000000u, 64 * 1024);
        KLPC flasher;
        flasher.setLink(peer.memoryLink());
        LpcContext &context = flasher.lpcContext();
        context.image = image;
        context.imageLength = imageBytes;
        context.imageBase = 0;
        const int result = flasher.download();
        if (result != 0)
            state.SkipWithError("the download failed");
        QMutexLocker lock(&LPCmutex);
        LPCout.clear();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * imageBytes);
}
BENCHMARK(BM_LpcDownload512KiB)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
