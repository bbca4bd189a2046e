// Fuzz target: a chip's answers through the flasher's data transfers to RAM. The first byte
// chooses the chip (an LPC17xx, an LPC2xxx, an LPC8xx in binary), whether the image lies in the
// chip's RAM, and the block; every later write of the flasher is answered with the next chunk
// of the input (a chunk of the input's end answers nothing, so the receive times out).
#include "fuzzchipline.h"
#include "fuzzsupport.h"

#include <devices/lpc/klpc.h>
#include <devices/lpc/lpccontext.h>
#include <devices/lpc/lpcout.h>
#include <devices/lpc/lpctypes.h>

#include <QMutexLocker>

// Every receive time-out shrinks to 1 ms, so an input that answers nothing costs little.
static constexpr int FuzzTimeoutDivisor = 100000;

ZEL_FUZZ_TARGET(lpctransfer)(const uint8_t *data, size_t size)
{
    constexpr size_t MaxInputBytes = 64 * 1024;
    if (size < 1 || size > MaxInputBytes)
        return 0;
    zelFuzzStart();
    const unsigned choice = data[0];
    static const quint32 chips[] = {0x26013F37u, 0x402FF25u, 0x8100u};
    const quint32 partId = chips[(choice & 3u) % 3u];
    const bool ramImage = choice & 4u;
    // One short group, one full group, a full and a short one, two groups of four lines.
    static const quint32 counts[] = {180u, 900u, 1080u, 360u};
    const quint32 count = counts[(choice >> 3) & 3u];

    KLPC flasher(FuzzTimeoutDivisor);
    LpcContext &context = flasher.lpcContext();
    context.deviceIndex = lpcFindPart(partId, 0);
    context.imageBase = ramImage ? flasher.returnValueLpcRamStart() : 0;
    // An image shorter than the block, so the transfer also reads past its end.
    context.image = QByteArray(700, char(0x5A));
    context.imageLength = 700;

    FuzzChipLine line(data, size, 1);
    line.open(QIODevice::ReadWrite | QIODevice::Unbuffered);
    flasher.setLink(&line);
    const int result = flasher.transferToRam(0, count);
    flasher.setLink(nullptr);

    if (result != 0 && result != KLPC::TransferBadEcho && result != KLPC::TransferGroupRefused
        && result != KLPC::TransferLastGroupRefused)
        zelFuzzFail("a transfer gave a result it does not know", QString::number(result));
    QMutexLocker lock(&LPCmutex);
    for (const QString &text : LPCout) {
        if (text != QLatin1String("Error on writing data (1)\n"))
            zelFuzzFail("a transfer logged a text of its own", text);
    }
    LPCout.clear();
    return 0;
}
