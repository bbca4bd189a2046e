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

// Opens `path` read-only into `file`. A missing or unreadable file (a directory in its place
// included) is reported to the operator and the debug log, "Error:File does not exist" or
// "Error opening File", ": " and the path: false.
bool open(QFile &file, const QString &path);

// Fast_CRC16 of the first ChecksumBytes bytes of the open `file`, read from its start; `size`
// (when given) takes their count.
quint16 checksum(QFile &file, int *size = nullptr);
} // namespace RomImage
