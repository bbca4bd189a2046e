// Fuzz target: a firmware file through the chip flasher's image loader. The input is the
// plain text; it is scrambled with a key of the target's own first, so that the loader's
// parser, not its unscrambling, meets the bytes as they were fuzzed.
#include "fuzzsupport.h"

#include <devices/lpc/klpc.h>
#include <devices/lpc/lpccontext.h>
#include <support/lpcscramble.h>

static constexpr quint32 FuzzSeed = 0x0BADF00Du;
static constexpr quint32 FuzzStep = 0x00C0FFEEu;

ZEL_FUZZ_TARGET(lpchex)(const uint8_t *data, size_t size)
{
    // A 512 KiB image is about 1.4 MB of text; inputs far past it only cost time.
    constexpr size_t MaxInputBytes = 2 * 1024 * 1024;
    if (size > MaxInputBytes)
        return 0;
    zelFuzzStart();
    KLPC::setScrambleKey(FuzzSeed, FuzzStep);
    KLPC flasher;
    QByteArray text = lpcScramble(zelFuzzBytes(data, size), FuzzSeed, FuzzStep);
    const QByteArray sent = text;
    const int result = flasher.loadHexFile(&text);
    if (result != 0 && result != KLPC::LoadUnknownRecord && result != KLPC::LoadOutOfRange
        && result != KLPC::LoadBadChecksum)
        zelFuzzFail("the loader gave a result it does not know", QString::number(result));
    if (text != sent)
        zelFuzzFail("the loader changed the text it was given", QString());
    const LpcContext &context = flasher.lpcContext();
    if (context.imageLength > 0x400000u || context.imageLength > quint32(context.image.size()))
        zelFuzzFail("the image outgrew its window or its buffer",
                    QString::number(context.imageLength));
    if (context.imageBase % 0x400000u != 0)
        zelFuzzFail("the image base is not a multiple of 4 MiB", QString::number(context.imageBase));
    return 0;
}
