// Fuzz target: a chip's answers through the flasher's whole download. The first byte chooses the
// image (300 bytes at 0, 2 KiB at the RAM start of the LPC17xx, 3000 bytes at 0, 40 bytes at
// 0x1A000000); every later write of the flasher (command, data line, checksum, binary piece)
// is answered with the next chunk of the input, and once the input is spent nothing answers,
// so every receive runs into its time-out. The chip is whatever the answer to "J" names.
#include "fuzzchipline.h"
#include "fuzzsupport.h"

#include <devices/lpc/klpc.h>
#include <devices/lpc/lpccontext.h>
#include <devices/lpc/lpcout.h>

#include <QMutexLocker>

// Every receive time-out shrinks to 1 ms, so an input that answers nothing costs little.
static constexpr int IspAnswerTimeoutDivisor = 100000;

namespace {

// The results a download gives: its own codes, and a base with a return code of 0 to 255.
bool ispAnswerKnownResult(int result)
{
    if (result == 0 || result == -1 || (result >= 0x1001 && result <= 0x1009))
        return true;
    const int base = result & ~0xFF;
    return base >= 0x1100 && base <= 0x1800 && base != 0x1700;
}

} // namespace

ZEL_FUZZ_TARGET(ispanswer)(const uint8_t *data, size_t size)
{
    constexpr size_t MaxInputBytes = 64 * 1024;
    if (size < 1 || size > MaxInputBytes)
        return 0;
    zelFuzzStart();
    struct Image {
        int length;
        quint32 base;
    };
    static const Image images[] = {{300, 0}, {2048, 0x10000000u}, {3000, 0}, {40, 0x1A000000u}};
    const Image image = images[data[0] & 3u];

    KLPC flasher(IspAnswerTimeoutDivisor);
    LpcContext &context = flasher.lpcContext();
    // Exactly the image's length, so that a read past it shows under the address sanitizer.
    context.image = QByteArray(image.length, char(0x5A));
    context.imageLength = quint32(image.length);
    context.imageBase = image.base;

    FuzzChipLine line(data, size, 1);
    line.open(QIODevice::ReadWrite | QIODevice::Unbuffered);
    flasher.setLink(&line);
    const int result = flasher.download();
    flasher.setLink(nullptr);

    if (!ispAnswerKnownResult(result))
        zelFuzzFail("a download gave a result it does not know", QString::number(result));
    if (context.imageLength != quint32(image.length) || context.image.size() < image.length)
        zelFuzzFail("a download changed the image's length");
    QMutexLocker lock(&LPCmutex);
    LPCout.clear();
    return 0;
}
