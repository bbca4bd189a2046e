// Throughput of the checksums run over PLC ROM images and link frames.
#include <core/crc.h>

#include <benchmark/benchmark.h>
#include <vector>

// Bytes follow a fixed formula, so both checksums read identical input on every run; the cast
// keeps the low byte, so i = 9 gives 286 - 256 = 30.
static std::vector<unsigned char> image(size_t n)
{
    std::vector<unsigned char> data(n);
    for (size_t i = 0; i < n; ++i)
        data[i] = static_cast<unsigned char>(i * 31 + 7);
    return data;
}

static void BM_FastCrc16(benchmark::State &state)
{
    // Built before the timed loop, so allocating and filling the buffer is not measured.
    const auto data = image(size_t(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(Fast_CRC16(data.data(), unsigned(data.size())));
    state.SetBytesProcessed(int64_t(state.iterations()) * state.range(0));
}
BENCHMARK(BM_FastCrc16)->Arg(400)->Arg(256 * 1024);

static void BM_Crc32(benchmark::State &state)
{
    const auto data = image(size_t(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(getCRC32(data.data(), unsigned(data.size())));
    // Total over all passes: 1000 iterations of the 400-byte case count as 400,000 bytes.
    state.SetBytesProcessed(int64_t(state.iterations()) * state.range(0));
}
BENCHMARK(BM_Crc32)->Arg(400)->Arg(256 * 1024);
