// Fuzz target: a sequence of names and data blocks into a ROM image, then a save to a file.
// The input: an alignment byte, the volume name, then steps of an operation byte and its
// chunks (a length byte and that many bytes, see zelFuzzNextChunk): a file (name, data), a
// hard link (name, target) or a lookup (name). Names are Latin-1, or UTF-8 when the operation
// byte's bit 4 is set, so that characters above Latin-1 come in. The image lives in a buffer
// of exactly its size, so that any step past it is a sanitizer report; the saved file must be
// the image, a multiple of 256 bytes long, with the magic and its own size in front.
#include "fuzzsupport.h"

#include <plc/engine/cromfs.h>

#include <QFile>

static QString romfsFuzzName(const std::vector<unsigned char> &chunk, bool utf8)
{
    const QByteArray bytes(reinterpret_cast<const char *>(chunk.data()), int(chunk.size()));
    return utf8 ? QString::fromUtf8(bytes) : QString::fromLatin1(bytes);
}

ZEL_FUZZ_TARGET(romfs)(const uint8_t *data, size_t size)
{
    zelFuzzStart();
    if (size < 2 || size > 256 * 1024)
        return 0;
    size_t pos = 0;
    const int alignment = 16 << (data[pos++] % 5);
    CRomFS rom(romfsFuzzName(zelFuzzNextChunk(data, size, pos, 200), false), alignment);
    for (int step = 0; step < 64 && pos < size; ++step) {
        const unsigned char op = data[pos++];
        const bool utf8 = op & 0x10;
        if (pos >= size)
            break;
        const QString name = romfsFuzzName(zelFuzzNextChunk(data, size, pos, 200), utf8);
        switch (op % 3) {
        case 0: {
            std::vector<unsigned char> block;
            if (pos < size)
                block = zelFuzzNextChunk(data, size, pos);
            // A long run of one byte stands for a big file without a big input.
            int repeat = 1;
            if ((op & 0x20) && !block.empty())
                repeat = 1 + (block[0] << 8 | (block.size() > 1 ? block[1] : 0));
            QByteArray bytes;
            for (int i = 0; i < repeat; ++i)
                bytes.append(reinterpret_cast<const char *>(block.data()), int(block.size()));
            const int before = rom.length();
            if (!rom.Add(bytes, name) && rom.length() != before)
                zelFuzzFail("a refused file changed the image", name);
            break;
        }
        case 1: {
            const QString target =
                pos < size ? romfsFuzzName(zelFuzzNextChunk(data, size, pos, 200), utf8) : QString();
            const int before = rom.length();
            if (!rom.AddHardLink(name, target) && rom.length() != before)
                zelFuzzFail("a refused link changed the image", name);
            break;
        }
        default: {
            const int header = rom.FindName(name);
            if (header < 0 || header >= rom.length() || header % 16)
                zelFuzzFail("a header outside the image", QString::number(header));
            break;
        }
        }
    }
    const QString path = zelFuzzFolder() + QStringLiteral("/eeprom.rom");
    if (!rom.Save(path))
        zelFuzzFail("the image was not saved", path);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        zelFuzzFail("the saved image cannot be read", path);
    const QByteArray saved = file.readAll();
    if (saved != rom.image() || saved.size() % 256 || !saved.startsWith("-rom1fs-"))
        zelFuzzFail("the saved image is not the image", QString::number(saved.size()));
    const quint32 full = quint32(quint8(saved[8])) << 24 | quint32(quint8(saved[9])) << 16 |
                         quint32(quint8(saved[10])) << 8 | quint8(saved[11]);
    if (full != quint32(saved.size()))
        zelFuzzFail("the size field is not the image's size", QString::number(full));
    return 0;
}
