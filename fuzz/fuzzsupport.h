#pragma once

#include <core/kxmlitem.h>

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QXmlStreamReader>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

// What every fuzz target shares, in the libFuzzer program and in its replay alike.

// The entry point each target defines; the libFuzzer runtime or the replay program calls it
// with one input at a time, on one thread.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);

// Sets the process up once for the targets: a core application (the engines start timers and
// look at the application's thread), operator messages and the debug log silenced so that an
// input costs its parse and not its logging. A critical or fatal log line aborts, as it ends
// the program while a core object exists: the fuzzer then reports it as a crash.
// ZEL_FUZZ_LOG=1 in the environment keeps the debug log on standard error.
void zelFuzzStart();

class QCoreApplication;
// The application zelFuzzStart makes when none exists: a core application, unless the target
// defines this function (a target that draws makes a GUI application on the offscreen platform).
QCoreApplication *zelFuzzApplication(int &argc, char **argv);

// A folder of the process for the files a target writes, removed at exit.
QString zelFuzzFolder();

// The input as bytes, without a copy; valid while the input is.
inline QByteArray zelFuzzBytes(const uint8_t *data, size_t size)
{
    return QByteArray::fromRawData(reinterpret_cast<const char *>(data), int(size));
}

// The input's first element as a screen item, its attributes parsed as the profile reader
// parses them: false when the input holds no element.
inline bool zelFuzzScreenItem(const uint8_t *data, size_t size, KXmlItem &item)
{
    QXmlStreamReader reader(zelFuzzBytes(data, size));
    if (!reader.readNextStartElement())
        return false;
    item.Tag = reader.name().toString();
    item.Attributes = reader.attributes();
    item.parseAttributes();
    return true;
}

// Ends the process with a message when an invariant of a target does not hold: the fuzzer
// reports it like a crash, and the replay fails.
[[noreturn]] void zelFuzzFail(const char *what, const QString &detail = QString());

// The next chunk of an input read as a sequence of chunks, each a length byte and that many
// bytes; a length of 0 or one past the input's end takes the rest of the input, at most
// `largest` bytes. `pos` (below `size`) moves past the chunk. The chunk is a copy of its own,
// so that a reader going past its end is caught by the sanitizer.
inline std::vector<unsigned char> zelFuzzNextChunk(const uint8_t *data, size_t size, size_t &pos,
                                                   size_t largest = SIZE_MAX)
{
    size_t n = data[pos++];
    if (n == 0 || n > size - pos)
        n = size - pos < largest ? size - pos : largest;
    std::vector<unsigned char> chunk(data + pos, data + pos + n);
    pos += n;
    return chunk;
}

// Copies the first `count` bytes of `chunk` (all of it when it is shorter) to `to` and returns
// how many it copied. An empty chunk copies nothing: its data() may be null, and memcpy must
// not be given a null pointer even for no bytes.
inline size_t zelFuzzCopy(void *to, const std::vector<unsigned char> &chunk,
                          size_t count = SIZE_MAX)
{
    const size_t n = chunk.size() < count ? chunk.size() : count;
    if (n > 0)
        std::memcpy(to, chunk.data(), n);
    return n;
}

// The database file `path` made anew with the bytes `input` (its old journal removed too).
inline void zelFuzzWriteDatabase(const QString &path, const QByteArray &input)
{
    QFile::remove(path);
    QFile::remove(path + QStringLiteral("-journal"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(input) != input.size())
        zelFuzzFail("the input file cannot be written", path);
}
