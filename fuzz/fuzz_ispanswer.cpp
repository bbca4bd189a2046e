// Fuzz target: a chip's answers through the flasher's whole download. The first byte chooses the
// image (300 bytes at 0, 2 KiB at the RAM start of the LPC17xx, 3000 bytes at 0, 40 bytes at
// 0x1A000000); every later write of the flasher (command, data line, checksum, binary piece)
// is answered with the next chunk of the input, and once the input is spent nothing answers,
// so every receive runs into its time-out. The chip is whatever the answer to "J" names.
#include "fuzzsupport.h"

#include <devices/lpc/klpc.h>
#include <devices/lpc/lpccontext.h>
#include <devices/lpc/lpcout.h>

#include <QIODevice>
#include <QMutexLocker>

static constexpr size_t MaxInputBytes = 64 * 1024;
// Every receive time-out shrinks to 1 ms, so an input that answers nothing costs little.
static constexpr int IspAnswerTimeoutDivisor = 100000;

namespace {

// The chip end of the line: each write of the flasher gets the next chunk as its answer.
class IspAnswerLine : public QIODevice
{
public:
    IspAnswerLine(const uint8_t *data, size_t size, size_t pos)
        : m_data(data), m_size(size), m_pos(pos)
    {
    }
    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override { return m_out.size() + QIODevice::bytesAvailable(); }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        const qint64 n = qMin(maxSize, qint64(m_out.size()));
        if (n > 0)
            std::memcpy(data, m_out.constData(), size_t(n));
        m_out.remove(0, int(n));
        return n;
    }
    qint64 writeData(const char *, qint64 maxSize) override
    {
        if (m_pos < m_size) {
            const std::vector<unsigned char> chunk = zelFuzzNextChunk(m_data, m_size, m_pos, 300);
            if (!chunk.empty())
                m_out.append(reinterpret_cast<const char *>(chunk.data()), int(chunk.size()));
        }
        return maxSize;
    }

private:
    const uint8_t *m_data;
    size_t m_size;
    size_t m_pos;
    QByteArray m_out;
};

// The results a download gives: its own codes, and a base with a return code of 0 to 255.
bool ispAnswerKnownResult(int result)
{
    if (result == 0 || result == -1 || (result >= 0x1001 && result <= 0x1009))
        return true;
    const int base = result & ~0xFF;
    return base >= 0x1100 && base <= 0x1800 && base != 0x1700;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1 || size > MaxInputBytes)
        return 0;
    zelFuzzStart();
    struct Image
    {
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

    IspAnswerLine line(data, size, 1);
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
