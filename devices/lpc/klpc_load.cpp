#include <devices/lpc/klpc.h>

#include <devices/lpc/lpccontext.h>
#include <devices/lpc/lpclogging.h>

#include <atomic>
#include <cstring>

namespace {

// The key comes from the build's cache only; a build without one refuses every image.
struct ScrambleKey
{
    std::atomic<bool> set;
    std::atomic<quint32> seed;
    std::atomic<quint32> step;
};

#if defined(ZEL_LPC_KEY_SEED) && defined(ZEL_LPC_KEY_STEP)
ScrambleKey buildKey{{true}, {quint32(ZEL_LPC_KEY_SEED)}, {quint32(ZEL_LPC_KEY_STEP)}};
#else
ScrambleKey buildKey{{false}, {0}, {0}};
#endif

constexpr quint32 ImageWindow = 0x400000; // 4 MiB
constexpr quint32 WindowMask = ~(ImageWindow - 1);
// The working copy runs this far past the text, so that the word-wise unscrambling and the
// fixed-size fields of a short record read zeros, never past the buffer.
constexpr int ReadAhead = 8192;

} // namespace

void KLPC::setScrambleKey(quint32 seed, quint32 step)
{
    buildKey.seed.store(seed);
    buildKey.step.store(step);
    buildKey.set.store(true);
}

bool KLPC::hasScrambleKey()
{
    return buildKey.set.load();
}

unsigned char KLPC::Ascii2Hex(char c)
{
    if (c >= '0' && c <= '9')
        return static_cast<unsigned char>(c - '0');
    if (c >= 'A' && c <= 'F')
        return static_cast<unsigned char>(c - 'A' + 10);
    if (c >= 'a' && c <= 'f')
        return static_cast<unsigned char>(c - 'a' + 10);
    DebugPrintf(1, "Wrong Hex-Nibble %c (%02X)\n", c, static_cast<unsigned char>(c));
    return 0;
}

int KLPC::loadHexFile(QByteArray *text)
{
    LpcContext &ctx = *context;
    ctx.image.clear();
    ctx.imageLength = 0;
    ctx.imageBase = 0;
    ctx.startAddress = 0;
    if (!text || !hasScrambleKey())
        return 0;

    const int length = text->size();
    QByteArray work(length + ReadAhead, '\0');
    std::memcpy(work.data(), text->constData(), size_t(length));
    {
        quint32 key = buildKey.seed.load();
        const quint32 step = buildKey.step.load();
        auto *bytes = reinterpret_cast<unsigned char *>(work.data());
        const int words = (length + 3) / 4;
        for (int k = 0; k < words; ++k, key += step) {
            unsigned char *w = bytes + 4 * k;
            w[0] ^= static_cast<unsigned char>(key);
            w[1] ^= static_cast<unsigned char>(key >> 8);
            w[2] ^= static_cast<unsigned char>(key >> 16);
            w[3] ^= static_cast<unsigned char>(key >> 24);
        }
    }
    const char *p = work.constData();
    auto byteAt = [&](int at) {
        return static_cast<unsigned char>((Ascii2Hex(p[at]) << 4) | Ascii2Hex(p[at + 1]));
    };

    quint32 upper = 0;
    bool dataSeen = false;
    int pos = 0;
    while (pos < length) {
        const char c = p[pos];
        if (c == '\r' || c == '\n') {
            ++pos;
            continue;
        }
        if (c != ':')
            DebugPrintf(1, "Missing start of record!");
        const int recordStart = pos;

        // The whole record, checksum pair included, must lie on its line and sum to 0.
        const int count = byteAt(pos + 1);
        const int pairs = 5 + count;
        bool whole = pos + 1 + 2 * pairs <= length;
        for (int i = pos + 1; whole && i < pos + 1 + 2 * pairs; ++i)
            whole = p[i] != '\r' && p[i] != '\n';
        unsigned sum = 0;
        if (whole) {
            for (int i = 0; i < pairs; ++i)
                sum += byteAt(pos + 1 + 2 * i);
        }
        if (!whole || (sum & 0xFFu) != 0) {
            DebugPrintf(1, "Checksum error in record at text offset %d\n", recordStart);
            return LoadBadChecksum;
        }

        const quint32 address = (quint32(byteAt(pos + 3)) << 8) | byteAt(pos + 5);
        const int type = byteAt(pos + 7);
        const int data = pos + 9;
        DebugPrintf(4, "RecordLength = %02X\n", count);
        DebugPrintf(4, "RecordAddress = %04X\n", address);
        DebugPrintf(4, "RecordType = %02X\n", type);
        auto word16 = [&] { return (quint32(byteAt(data)) << 8) | byteAt(data + 2); };
        auto word32 = [&] { return (word16() << 16) | (quint32(byteAt(data + 4)) << 8) | byteAt(data + 6); };

        switch (type) {
        case 0x00: {
            const quint64 real = quint64(upper) + address;
            DebugPrintf(4, "RealAddress = %08lX\n", static_cast<unsigned long>(real));
            // Data below the base or past the window would wrap the offset round to a 4 GiB
            // image.
            if (real < ctx.imageBase || real + quint64(count) > quint64(ctx.imageBase) + ImageWindow) {
                DebugPrintf(1, "Data record at 0x%08lX out of memory range\n",
                            static_cast<unsigned long>(real));
                DebugPrintf(1, "Current Memory starts at: 0x%08X, new Address is: 0x%08lX",
                            ctx.imageBase, static_cast<unsigned long>(real));
                return LoadOutOfRange;
            }
            const int offset = int(real - ctx.imageBase);
            const int end = offset + count;
            if (end > ctx.image.size()) {
                int size = ctx.image.isEmpty() ? 2 * length : ctx.image.size();
                while (size < end)
                    size *= 2;
                ctx.image.append(size - ctx.image.size(), char(0xFF));
            }
            char *image = ctx.image.data();
            for (int i = 0; i < count; ++i)
                image[offset + i] = char(byteAt(data + 2 * i));
            if (quint32(end) > ctx.imageLength)
                ctx.imageLength = quint32(end);
            dataSeen = true;
            break;
        }
        case 0x01:
            return 0;
        case 0x02:
            upper = word16() * 16u;
            break;
        case 0x03: {
            const quint32 value = word32();
            ctx.startAddress = (value >> 16) * 16u + (value & 0xFFFFu);
            qCDebug(lcLpc) << "HEX2BIN:Start Address=" << ctx.startAddress;
            break;
        }
        case 0x04:
            upper = word16() << 16;
            if (!dataSeen) {
                ctx.imageBase = upper & WindowMask;
            } else if ((upper & WindowMask) != ctx.imageBase) {
                DebugPrintf(1, "New Extended Linear Address Record [04] out of memory range\n");
                DebugPrintf(1, "Current Memory starts at: 0x%08X, new Address is: 0x%08X",
                            ctx.imageBase, upper);
                return LoadOutOfRange;
            }
            break;
        case 0x05:
            ctx.startAddress = word32();
            qCDebug(lcLpc) << "(2)HEX2BIN:Start Address=" << ctx.startAddress;
            break;
        default:
            qCDebug(lcLpc).noquote()
                << QString::asprintf("Error %d RecordType %02X not yet implemented\n",
                                     LoadUnknownRecord, type);
            DebugPrintf(1, "Error %d RecordType %02X not yet implemented\n", LoadUnknownRecord,
                        type);
            return LoadUnknownRecord;
        }

        // On to the line after the record's.
        pos = data + 2 * count;
        while (pos < length && p[pos] != '\n')
            ++pos;
        ++pos;
    }
    return 0;
}
