#include <devices/lpc/klpc.h>

#include <devices/lpc/lpccontext.h>
#include <devices/lpc/lpctypes.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// A RAM image is linked at the RAM start, and the write buffer begins 0x200 above it, past the
// RAM the boot loader keeps for itself: the byte for the buffer's first address lies 512 bytes
// into the image. The offset is 512 for every family, also where the buffer lies higher.
constexpr quint64 RamImageSkip = 512;
constexpr unsigned BinaryPiece = 256;

// A byte of the image; past imageLength (or a shorter buffer) the erased value, so that a
// transfer running over the end of the image never reads beyond it.
inline unsigned char transferImageByte(const QByteArray &image, quint32 imageLength, quint64 at)
{
    if (at >= imageLength || at >= quint64(image.size()))
        return 0xFF;
    return static_cast<unsigned char>(image.constData()[at]);
}

// The value 0 is written as a grave accent, not a blank, so that a line never ends in blanks
// that a terminal could strip.
inline char uuCharacter(unsigned value)
{
    return value == 0 ? char(0x60) : char(value + 0x20);
}

} // namespace

quint32 KLPC::returnValueLpcRamStart()
{
    const quint32 family = lpcChipType(context->deviceIndex).family;
    const quint32 start = lpcFamilyRamStart(family);
    if (start == 0xFFFFFFFFu)
        DebugPrintf(1, "Error in ReturnValueLpcRamStart (%d)\n", int(family));
    return start;
}

quint32 KLPC::returnValueLpcRamBase()
{
    const quint32 family = lpcChipType(context->deviceIndex).family;
    const quint32 base = lpcFamilyRamBase(family);
    if (base == 0xFFFFFFFFu)
        DebugPrintf(1, "Error in ReturnValueLpcRamBase (%d)\n", int(family));
    return base;
}

bool KLPC::imageBaseInRam() const
{
    const LpcChipType &chip = lpcChipType(context->deviceIndex);
    const quint32 start = lpcFamilyRamStart(chip.family);
    if (start == 0xFFFFFFFFu)
        return false;
    const quint64 end = quint64(start) + quint64(chip.ramKiB) * 1024u;
    return context->imageBase >= start && context->imageBase < end;
}

unsigned KLPC::uuEncodeLine(const QByteArray &image, quint32 imageLength, quint64 from, char *line)
{
    unsigned sum = 0;
    char *to = line;
    *to++ = char(0x20 + UuLineBytes); // "M"
    for (unsigned i = 0; i < UuLineBytes; i += 3) {
        const unsigned b0 = transferImageByte(image, imageLength, from + i);
        const unsigned b1 = transferImageByte(image, imageLength, from + i + 1);
        const unsigned b2 = transferImageByte(image, imageLength, from + i + 2);
        sum += b0 + b1 + b2;
        const unsigned value = (b0 << 16) | (b1 << 8) | b2;
        *to++ = uuCharacter((value >> 18) & 0x3F);
        *to++ = uuCharacter((value >> 12) & 0x3F);
        *to++ = uuCharacter((value >> 6) & 0x3F);
        *to++ = uuCharacter(value & 0x3F);
    }
    *to++ = '\r';
    *to++ = '\n';
    *to = '\0';
    return sum;
}

int KLPC::transferToRam(quint32 imageOffset, quint32 count)
{
    if (lpcChipType(context->deviceIndex).family == LpcFamily8xx)
        return sendBinary(imageOffset, count);
    return sendUuEncoded(imageOffset, count);
}

bool KLPC::checksumExchange(unsigned checksum, unsigned lines)
{
    char text[32];
    char expected[32];
    std::snprintf(text, sizeof text, "%u\r\n", checksum);
    std::snprintf(expected, sizeof expected, "%u\nOK\n", checksum);
    char answer[128];
    unsigned length = 0;
    for (int attempt = 0; attempt < 3; ++attempt) {
        sendComPort(text);
        receiveComPort(answer, sizeof answer - 1, &length, 2, 5000);
        FormatCommand(answer, answer);
        if (std::strcmp(answer, expected) == 0)
            return true;
        // Any other answer (the chip's RESEND, noise, nothing): the whole group again; its
        // echoes only keep the line in step and are not checked.
        for (unsigned i = 0; i < lines; ++i) {
            sendComPort(sendbuf[i]);
            receiveComPort(answer, sizeof answer - 1, &length, 1, 5000);
        }
    }
    return false;
}

int KLPC::sendUuEncoded(quint32 imageOffset, quint32 count)
{
    const quint64 skip = imageBaseInRam() ? RamImageSkip : 0;
    const quint64 end = quint64(imageOffset) + count;
    unsigned lines = 0;
    unsigned checksum = 0;
    char echo[128];
    char sent[128];
    unsigned length = 0;
    for (quint64 group = imageOffset; group < end && group < context->imageLength;
         group += 4 * UuLineBytes) {
        for (unsigned i = 0; i < 4; ++i) {
            char *line = sendbuf[lines];
            checksum += uuEncodeLine(context->image, context->imageLength,
                                     group + skip + i * UuLineBytes, line);
            sendComPort(line);
            receiveComPort(echo, sizeof echo - 1, &length, 1, 5000);
            FormatCommand(line, sent);
            FormatCommand(echo, echo);
            if (std::strncmp(echo, sent, std::strlen(sent)) != 0) {
                DebugAppend(QStringLiteral("Error on writing data (1)\n"));
                return TransferBadEcho;
            }
            ++lines;
            DebugPrintf(3, "Line = %u\n", lines);
            if (lines == UuGroupLines) {
                if (!checksumExchange(checksum, lines)) {
                    DebugPrintf(1, "Error on writing block_CRC (1)\n");
                    return TransferGroupRefused;
                }
                lines = 0;
                checksum = 0;
            }
        }
    }
    if (lines != 0 && !checksumExchange(checksum, lines)) {
        DebugPrintf(1, "Error on writing block_CRC (3)\n");
        return TransferLastGroupRefused;
    }
    return 0;
}

int KLPC::sendBinary(quint32 imageOffset, quint32 count)
{
    char piece[BinaryPiece];
    char echo[BinaryPiece + 1];
    for (quint32 done = 0; done < count;) {
        const unsigned size = std::min(BinaryPiece, unsigned(count - done));
        for (unsigned i = 0; i < size; ++i)
            piece[i] = char(transferImageByte(context->image, context->imageLength,
                                              quint64(imageOffset) + done + i));
        sendComPortBlock(piece, size);
        if (receiveComPortBlockComplete(echo, int(size), 10000) != 0
            || std::memcmp(echo, piece, size) != 0)
            return TransferBadEcho;
        done += size;
    }
    return 0;
}
