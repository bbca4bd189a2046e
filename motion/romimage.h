#pragma once

#include <QtGlobal>

class QFile;
class QString;

// The PLC ROM image file ("eeprom.rom") as the flashers of the main board and of the external
// units read it. GUI thread.
namespace RomImage
{
// The checksum and the size after a flash cover at most the image's first 16,384 bytes.
constexpr int ChecksumBytes = 16384;

// The largest image the ROM builder makes, and so the most a board's flash takes: the
// builder's capacity check admits a file while its header and data stay within 59,999 bytes,
// its name (at most 128 bytes) and the alignment after its data can add 128, and the image is
// padded to a multiple of 256 bytes: 60,160.
constexpr int MaxBytes = 60160;

// Opens `path` read-only into `file`. A missing or unreadable file (a directory, a FIFO or
// another file that is not a regular one in its place included; a FIFO would block the open)
// is reported to the operator and the debug log, "Error:File does not exist" or "Error opening
// File", ": " and the path: false. So is an image larger than MaxBytes, which the board's flash
// cannot hold (its sector numbers would wrap to the start of the flash), and, with `blockSize`
// above 0, an image that is not a whole number of blocks of that size: both before anything is
// read.
bool open(QFile &file, const QString &path, int blockSize = 0);

// Fast_CRC16 of the first ChecksumBytes bytes of the open `file`, read from its start; `size`
// (when given) takes their count.
quint16 checksum(QFile &file, int *size = nullptr);
} // namespace RomImage
