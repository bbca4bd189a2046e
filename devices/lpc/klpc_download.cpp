#include <devices/lpc/klpc.h>

#include <devices/lpc/lpccontext.h>
#include <devices/lpc/lpclogging.h>
#include <devices/lpc/lpctypes.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// The whole exchange of one command lives in one answer buffer of this size (127 characters and
// the terminating zero).
constexpr unsigned DownloadAnswerSize = 128;

// The first 64 bytes of the flash are mapped to the boot loader while it runs, so they never
// compare equal with what was written there.
constexpr quint32 DownloadRemappedBytes = 64;

// Whole UU-encoded lines, four at a time: the byte count of a write to RAM on the UU families.
constexpr quint32 DownloadUuBlock = 4 * KLPC::UuLineBytes;

// A decimal number at text, as far as its digits go; values past 32 bits read as the largest
// one, which matches no chip and no return code.
quint32 downloadDecimal(const char *text)
{
    quint64 value = 0;
    while (*text >= '0' && *text <= '9') {
        value = value * 10 + quint64(*text - '0');
        if (value > 0xFFFFFFFFu)
            return 0xFFFFFFFFu;
        ++text;
    }
    return quint32(value);
}

// Up to three decimal numbers separated by blanks or line ends, as the boot loader lists its
// version; the count read. A number too large for an int reads as the largest one.
int downloadVersionNumbers(const char *text, int *numbers)
{
    int count = 0;
    while (count < 3) {
        while (*text == ' ' || *text == '\n' || *text == '\t')
            ++text;
        char *end = nullptr;
        const long value = std::strtol(text, &end, 10);
        if (end == text)
            break;
        numbers[count++] = int(std::clamp<long>(value, -0x7FFFFFFF, 0x7FFFFFFF));
        text = end;
    }
    return count;
}

quint32 downloadImageWord(const QByteArray &image, quint32 at)
{
    const auto *bytes = reinterpret_cast<const unsigned char *>(image.constData()) + at;
    return quint32(bytes[0]) | quint32(bytes[1]) << 8 | quint32(bytes[2]) << 16 |
           quint32(bytes[3]) << 24;
}

// Writes the word that makes the first eight words of the vector table sum to 0 at position.
quint32 downloadPatchChecksum(QByteArray &image, quint32 position)
{
    std::memset(image.data() + position, 0, 4);
    quint32 sum = 0;
    for (quint32 at = 0; at < 32; at += 4)
        sum += downloadImageWord(image, at);
    const quint32 word = 0u - sum;
    for (int i = 0; i < 4; ++i)
        image[int(position) + i] = char((word >> (8 * i)) & 0xFF);
    return word;
}

// A refused command and its answer for the operator, each with its length in front.
void downloadLogExchange(KLPC &flasher, const char *command, const char *answer)
{
    flasher.DebugAppend(QString::asprintf("%03d>", int(std::strlen(command))) +
                        QString::fromLatin1(command) + QStringLiteral("\n"));
    flasher.DebugAppend(QString::asprintf("%03d<", int(std::strlen(answer))) +
                        QString::fromLatin1(answer) + QStringLiteral("\n"));
}

bool downloadBankAware(quint32 family)
{
    return family == LpcFamily43xx || family == LpcFamily18xx;
}

// A prepare or erase of the sectors first to last; the bank-aware families name the bank too.
void downloadSectorCommand(char *out, size_t size, char letter, quint32 first, quint32 last,
                           bool bankAware, quint32 bank)
{
    if (bankAware)
        std::snprintf(out, size, "%c %u %u %u\r\n", letter, first, last, bank);
    else
        std::snprintf(out, size, "%c %u %u\r\n", letter, first, last);
}

} // namespace

int KLPC::GetAndReportErrorNumber(const char *answer)
{
    const char *lineEnd = std::strchr(answer, '\n');
    if (!lineEnd)
        return -1;
    const char *code = lineEnd + 1;
    if (!std::isdigit(static_cast<unsigned char>(*code))) {
        qCDebug(lcLpc).noquote() << QStringLiteral("ErrorString: ") + QString::fromLatin1(code);
        return -1;
    }
    const quint32 number = downloadDecimal(code);
    if (number > 255) {
        // No ISP return code: the result counts it as none read.
        qCDebug(lcLpc).noquote() << "unknown error:" << number;
        return int(std::min<quint32>(number, 0x7FFFFFFF));
    }
    NxpOutputErrorMessage(static_cast<unsigned char>(number));
    return int(number);
}

void KLPC::NxpOutputErrorMessage(unsigned char code)
{
    // The texts the operator can act on (an image linked for other addresses) go to the log;
    // the rest are protocol details for developers.
    static const char *const debugTexts[20] = {
        "CMD_SUCCESS",
        "INVALID_COMMAND",
        nullptr,
        nullptr,
        "SRC_ADDR_NOT_MAPPED: Source address is not mapped in the memory map. "
        "                     Count value is taken into consideration where applicable.",
        nullptr,
        "COUNT_ERROR: Byte count is not multiple of 4 or is not a permitted value.",
        "INVALID_SECTOR: Sector number is invalid or end sector number is "
        "                greater than start sector number.",
        "SECTOR_NOT_BLANK",
        "SECTOR_NOT_PREPARED_FOR_WRITE_OPERATION: "
        "Command to prepare sector for write operation was not executed.",
        "COMPARE_ERROR: Source and destination data not equal.",
        "BUSY: Flash programming hardware interface is busy.",
        "PARAM_ERROR: Insufficient number of parameters or invalid parameter.",
        "ADDR_ERROR: Address is not on word boundary.",
        "ADDR_NOT_MAPPED: Address is not mapped in the memory map. "
        "                 Count value is taken in to consideration where applicable.",
        "CMD_LOCKED",
        "INVALID_CODE: Unlock code is invalid.",
        "INVALID_BAUD_RATE: Invalid baud rate setting.",
        "INVALID_STOP_BIT: Invalid stop bit setting.",
        "CODE READ PROTECTION ENABLED",
    };
    switch (code) {
    case 2:
        DebugAppend(QStringLiteral("Source address is not on word boundary.\n"));
        return;
    case 3:
        DebugAppend(QStringLiteral("Destination address is not on a correct boundary.\n"));
        return;
    case 5:
        DebugAppend(QStringLiteral("Destination address is not mapped in the memory map.\n"));
        return;
    case 255:
        return;
    default:
        break;
    }
    if (code < 20)
        qCDebug(lcLpc).noquote() << debugTexts[code];
    else
        qCDebug(lcLpc).noquote() << "unknown error:" << int(code);
}

int KLPC::synchronizeChip()
{
    char answer[DownloadAnswerSize];
    unsigned length = 0;

    DebugAppend(QStringLiteral("Synchronizing..."));
    bool synchronized = false;
    for (int attempt = 0; attempt < 100 && !synchronized; ++attempt) {
        DebugAppend(QStringLiteral("*"));
        sendComPort("?");
        std::memset(answer, 0, sizeof answer);
        receiveComPort(answer, sizeof answer - 1, &length, 1, 100);
        // The chip may echo the question mark, and a line can start with NUL bytes.
        unsigned skip = 0;
        while (skip + 1 < length && (answer[skip] == '?' || answer[skip] == '\0'))
            ++skip;
        startTime = QTime::currentTime();
        char *rest = answer + skip;
        FormatCommand(rest, rest);
        synchronized = std::strcmp(rest, "Synchronized\n") == 0;
    }
    if (!synchronized) {
        DebugAppend(QStringLiteral("No answer!"));
        return 0x1001;
    }

    DebugAppend(QStringLiteral("OK\n"));
    sendComPort("Synchronized\r\n");
    receiveComPort(answer, sizeof answer - 1, &length, 2, 1000);
    FormatCommand(answer, answer);
    if (std::strcmp(answer, "Synchronized\nOK\n") != 0) {
        DebugAppend(QStringLiteral("No synchronixzation"));
        return 0x1002;
    }

    char command[64];
    std::snprintf(command, sizeof command, "%s\r\n", context->oscillatorKHz);
    sendComPort(command);
    receiveComPort(answer, sizeof answer - 1, &length, 2, 1000);
    FormatCommand(answer, answer);
    char expected[64];
    std::snprintf(expected, sizeof expected, "%s\nOK\n", context->oscillatorKHz);
    if (std::strcmp(answer, expected) != 0) {
        DebugAppend(QStringLiteral("No answer on Oscillator-Command\n"));
        return 0x1003;
    }
    return 0;
}

int KLPC::identifyChip()
{
    char answer[DownloadAnswerSize];
    unsigned length = 0;

    // The boot loader's published unlock code, which every write and erase needs.
    if (!sendAndVerify("U 23130\r\n", answer, sizeof answer)) {
        DebugPrintf(1, "Unlock-Command:\n");
        return ispResult(0x1100, GetAndReportErrorNumber(answer));
    }

    sendComPort("K\r\n");
    receiveComPort(answer, sizeof answer - 1, &length, 4, 5000);
    FormatCommand(answer, answer);
    if (std::strncmp(answer, "K\n", 2) != 0) {
        DebugAppend(QStringLiteral("No answer on Boot Code Version\n"));
        return 0x1004;
    }
    if (std::strncmp(answer + 2, "0\n", 2) == 0) {
        int version[3] = {};
        const int numbers = downloadVersionNumbers(answer + 4, version);
        // With fewer than two numbers there is no version worth showing.
        if (numbers == 3)
            DebugAppend(QString::asprintf("ISP Ver(%d.%d.%d)", version[2], version[1], version[0]));
        else if (numbers == 2)
            DebugAppend(QString::asprintf("ISP Ver(%d.%d.%d)", version[1], version[0], 0));
    }

    DebugAppend(QStringLiteral(" Read chip ID:"));
    sendComPort("J\r\n");
    receiveComPort(answer, sizeof answer - 1, &length, 3, 5000);
    FormatCommand(answer, answer);
    if (std::strncmp(answer, "J\n", 2) != 0) {
        DebugPrintf(1, "No answer on Part Id\n");
        return 0x1005;
    }
    // An answer refused with a return code is read from its start, which names no chip.
    const char *number = std::strncmp(answer, "J\n0\n", 4) == 0 ? answer + 4 : answer;
    const quint32 partId = downloadDecimal(number);
    int row = lpcFindPart(partId);
    if (row > 0 && LPCtypes[row].checkPartId2) {
        const char *lineEnd = std::strchr(number, '\n');
        char *second = lineEnd ? answer + (lineEnd - answer) + 1 : answer + std::strlen(answer);
        const size_t have = std::strlen(second);
        if (have == 0 || second[have - 1] != '\n') {
            // The rest of the second word, into what is left of the buffer.
            char *more = second + have;
            const unsigned room = unsigned(answer + sizeof answer - 1 - more);
            receiveComPort(more, room, &length, 1, 100);
        }
        FormatCommand(second, second);
        if (second[0] == '\0' || second[0] == '\n') {
            DebugPrintf(1,
                        "incomplete answer on Read Part Id (second configuration word missing)\n");
            return 0x1005;
        }
        row = lpcFindPart(partId, downloadDecimal(second));
    }

    context->deviceIndex = row;
    const LpcChipType &chip = lpcChipType(row);
    if (row > 0) {
        DebugAppend(QStringLiteral("LPC%1  ").arg(QString::fromLatin1(chip.productName)));
        context->flashBase = downloadBankAware(chip.family) ? 0x1A000000u : 0u;
    } else {
        // The checksum step ends the download for it.
        DebugPrintf(2, "unknown");
    }
    return 0;
}

int KLPC::patchVectorChecksum()
{
    // The checksum reads the first eight words and the programming loop the whole image; a
    // shorter buffer reads as erased flash.
    const int imageBytes = int(std::max<quint32>(32, context->imageLength));
    if (context->image.size() < imageBytes)
        context->image.append(imageBytes - context->image.size(), char(0xFF));
    const quint32 family = lpcChipType(context->deviceIndex).family;
    if (family == LpcFamily2xxx) {
        const quint32 word = downloadPatchChecksum(context->image, 0x14);
        DebugPrintf(3, "Position 0x14 patched: ivt_CRC = 0x%08lX\n",
                    static_cast<unsigned long>(word));
    } else if (family >= LpcFamily43xx && family <= LpcFamily8xx) {
        if (context->imageLength > 28) {
            const quint32 word = downloadPatchChecksum(context->image, 0x1C);
            DebugPrintf(3, "Position 0x1C patched: ivt_CRC = 0x%08lX\n",
                        static_cast<unsigned long>(word));
        }
    } else {
        DebugAppend(
            QString::asprintf("Internal error: wrong chip variant %d (detected device %d)\n",
                              int(family), context->deviceIndex));
        return -1;
    }
    return 0;
}

bool KLPC::ramImage() const
{
    const LpcChipType &chip = lpcChipType(context->deviceIndex);
    const quint32 ramStart = lpcFamilyRamStart(chip.family);
    if (ramStart == 0xFFFFFFFFu)
        return false;
    return context->imageBase >= ramStart && quint64(context->imageBase) + context->imageLength <=
                                                 quint64(ramStart) + quint64(chip.ramKiB) * 1024u;
}

int KLPC::eraseFlash(quint32 sectorCount)
{
    char answer[DownloadAnswerSize];
    char command[64];
    const bool bankAware = downloadBankAware(lpcChipType(context->deviceIndex).family);
    DebugPrintf(2, "Wiping Device. ");
    const quint32 last = sectorCount - 1;
    downloadSectorCommand(command, sizeof command, 'P', 0, last, bankAware, context->flashBank);
    if (!sendAndVerify(command, answer, sizeof answer)) {
        DebugPrintf(1, "Wrong answer on Prepare-Command\n");
        return ispResult(0x1200, GetAndReportErrorNumber(answer));
    }
    downloadSectorCommand(command, sizeof command, 'E', 0, last, bankAware, context->flashBank);
    if (!sendAndVerify(command, answer, sizeof answer)) {
        DebugPrintf(1, "Wrong answer on Erase-Command\n");
        return ispResult(0x1300, GetAndReportErrorNumber(answer));
    }
    DebugAppend(QStringLiteral("OK\n"));
    if (bankAware)
        DebugPrintf(2, "ATTENTION: Only bank %s was wiped!!!\n",
                    context->flashBank == 0 ? "A" : "B");
    return 0;
}

int KLPC::programBlock(quint32 sector, quint32 sectorStart, quint32 sectorLength, quint32 offset,
                       quint32 block)
{
    char answer[DownloadAnswerSize];
    char command[64];
    const LpcChipType &chip = lpcChipType(context->deviceIndex);
    const quint32 ramBase = returnValueLpcRamBase();
    const quint32 count = chip.family == LpcFamily8xx
                              ? block
                              : (block + DownloadUuBlock - 1) / DownloadUuBlock * DownloadUuBlock;
    std::snprintf(command, sizeof command, "W %u %u\r\n", ramBase, count);
    if (!sendAndVerify(command, answer, sizeof answer)) {
        DebugAppend(QStringLiteral("Wrong answer on Write-Command\n"));
        downloadLogExchange(*this, command, answer);
        return ispResult(0x1400, GetAndReportErrorNumber(answer));
    }
    DebugAppend(QStringLiteral("+"));
    const int transferred = transferToRam(sectorStart + offset, count);
    if (transferred != 0 || ramImage())
        return transferred;

    const bool bankAware = downloadBankAware(chip.family);
    downloadSectorCommand(command, sizeof command, 'P', sector, sector, bankAware,
                          context->flashBank);
    if (!sendAndVerify(command, answer, sizeof answer)) {
        DebugPrintf(1, "Wrong answer on Prepare-Command (2) (Sector %u)\n", sector);
        return ispResult(0x1500, GetAndReportErrorNumber(answer));
    }
    quint32 copyLength = 8192;
    if (count < 512)
        copyLength = 512;
    else if (sectorLength < 1024)
        copyLength = 1024;
    else if (sectorLength < 4096)
        copyLength = 4096;
    copyLength = std::min(copyLength, chip.copyLimit);

    // Copy and compare address the same flash: the image's own base when it was linked at one,
    // else the flash of the chip.
    const quint32 flash = context->imageBase != 0 ? context->imageBase : context->flashBase;
    const quint32 at = sectorStart + offset;
    std::snprintf(command, sizeof command, "C %u %u %u\r\n", flash + at, ramBase, copyLength);
    if (!sendAndVerify(command, answer, sizeof answer)) {
        DebugAppend(QStringLiteral("Wrong answer on Copy-Command\n"));
        qCDebug(lcLpc).noquote() << "Wrong answer on Copy-Command:"
                                 << QString::number(context->flashBase, 16);
        downloadLogExchange(*this, command, answer);
        return ispResult(0x1600, GetAndReportErrorNumber(answer));
    }

    // The first block of the flash is compared past its remapped bytes; a refusal there is as
    // much a failed verification as anywhere else.
    if (at >= DownloadRemappedBytes)
        std::snprintf(command, sizeof command, "M %u %u %u\r\n", flash + at, ramBase, copyLength);
    else
        std::snprintf(command, sizeof command, "M %u %u %u\r\n", flash + DownloadRemappedBytes,
                      ramBase + DownloadRemappedBytes - at,
                      copyLength - DownloadRemappedBytes + at);
    if (!sendAndVerify(command, answer, sizeof answer)) {
        DebugAppend(QStringLiteral("Wrong answer on Compare-Command\n"));
        qCDebug(lcLpc) << 128 << sectorStart << offset;
        qCDebug(lcLpc).noquote() << QString::fromLatin1(command);
        qCDebug(lcLpc).noquote() << QString::fromLatin1(answer);
        return ispResult(0x1600, GetAndReportErrorNumber(answer));
    }
    return 0;
}

int KLPC::download()
{
    int result = synchronizeChip();
    if (result == 0)
        result = identifyChip();
    if (result == 0)
        result = patchVectorChecksum();
    if (result != 0)
        return result;

    // An image that lies wholly in the chip's RAM is only written there: the flash keeps what
    // it holds.
    const bool inRam = ramImage();
    const LpcSectorLayout layout =
        inRam ? lpcRamLayout(context->deviceIndex) : lpcFlashLayout(context->deviceIndex);
    const bool bankAware = downloadBankAware(lpcChipType(context->deviceIndex).family);

    // An image the chip cannot hold is refused before the erase, so that the board keeps the
    // firmware it runs.
    quint64 capacity = 0;
    for (quint32 sector = 0; sector < layout.sectorCount; ++sector)
        capacity += layout.sectorSize(sector);
    if (layout.sectorCount == 0 || context->imageLength > capacity) {
        DebugPrintf(1, "Program too large; running out of Flash sectors.\n");
        return 0x1009;
    }

    DebugPrintf(2, "Will start programming at Sector 1 if possible, and conclude with Sector 0 to "
                   "ensure that checksum is written last.\n");
    quint32 sector = 0;
    quint32 sectorStart = 0;
    if (layout.sectorSize(0) < context->imageLength) {
        sector = 1;
        sectorStart = layout.sectorSize(0);
    }
    if (!inRam) {
        result = eraseFlash(layout.sectorCount);
        if (result != 0)
            return result;
    }

    char answer[DownloadAnswerSize];
    char prepare[64];
    for (;;) {
        if (sector >= layout.sectorCount) {
            DebugPrintf(1, "Program too large; running out of Flash sectors.\n");
            return 0x1009;
        }
        qCDebug(lcLpc) << "Sector:" << sector;
        DebugAppend(QString::asprintf("Sector %u;", sector));
        downloadSectorCommand(prepare, sizeof prepare, 'P', sector, sector, bankAware,
                              context->flashBank);
        if (!inRam && !sendAndVerify(prepare, answer, sizeof answer)) {
            DebugAppend(
                QString::asprintf("\nWrong answer on Prepare-Command (1) (Sector %u)\n", sector));
            return ispResult(0x1200, GetAndReportErrorNumber(answer));
        }

        const quint32 sectorSize = layout.sectorSize(sector);
        const quint32 sectorLength = std::min(sectorSize, context->imageLength - sectorStart);
        for (quint32 offset = 0; offset < sectorLength;) {
            if (offset == 0) {
                const char *from = context->image.constData() + sectorStart;
                if (std::all_of(from, from + sectorLength,
                                [](char b) { return static_cast<unsigned char>(b) == 0xFF; })) {
                    DebugPrintf(2, "Whole sector contents is 0xFFs, skipping programming.");
                    break;
                }
            } else {
                DebugAppend(QStringLiteral("|"));
            }
            const quint32 block = std::min(layout.copyLimit, sectorLength - offset);
            result = programBlock(sector, sectorStart, sectorLength, offset, block);
            if (result != 0)
                return result;
            offset += block;
        }
        DebugPrintf(2, "\n");

        // Sector 0, which holds the checksum, is the last; after it the download is complete.
        if (sector == 0)
            break;
        if (sectorStart + sectorLength < context->imageLength) {
            sectorStart += sectorSize;
            ++sector;
        } else {
            sector = 0;
            sectorStart = 0;
        }
    }

    endTime = QTime::currentTime();
    DebugPrintf(2, "Download Finished and Verified correct... taking %d seconds\n",
                startTime.secsTo(endTime));

    // Boot from bank A, the bank just written; a RAM image wrote no bank.
    if (bankAware && !inRam && !sendAndVerify("S 0\r\n", answer, sizeof answer)) {
        DebugPrintf(1, "Wrong answer on SetActiveBootFlashBank-Command\n");
        return ispResult(0x1800, GetAndReportErrorNumber(answer));
    }
    // The new program starts when the board is reset out of its boot loader.
    return 0;
}
