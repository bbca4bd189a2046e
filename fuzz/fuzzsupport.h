#pragma once

#include <core/kxmlitem.h>
#include <nc/x3point.h>

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QXmlStreamReader>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

// What every fuzz target shares, in the libFuzzer program and in its replay alike.

class QCoreApplication;

// A target's input function: called with one input at a time, on one thread.
using ZelFuzzInput = int (*)(const uint8_t *data, size_t size);
// A target's own application (see zelFuzzApplication).
using ZelFuzzApplicationMaker = QCoreApplication *(*)(int &argc, char **argv);

// The entry point of a libFuzzer program, which the runtime calls.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);

// Each target defines its input function as
//     ZEL_FUZZ_TARGET(name)(const uint8_t *data, size_t size) { ... }
// with the name its test carries. A target that makes widgets defines it with
// ZEL_FUZZ_WIDGETS_TARGET(name) of fuzzwidgets.h instead; one that needs an application of its
// own defines it as
//     ZEL_FUZZ_APPLICATION(name)(int &argc, char **argv) { ... }
// In the target's libFuzzer program (ZEL_FUZZ_LIBFUZZER) they are LLVMFuzzerTestOneInput and
// zelFuzzApplication. A replay program holds several targets: there they are functions of the
// target's file, registered under its name before main runs.
#ifdef ZEL_FUZZ_LIBFUZZER
#define ZEL_FUZZ_TARGET(name) extern "C" int LLVMFuzzerTestOneInput
#define ZEL_FUZZ_APPLICATION(name) QCoreApplication *zelFuzzApplication
#else
#define ZEL_FUZZ_TARGET(name)                                                                      \
    static int zelFuzzInput_##name(const uint8_t *, size_t);                                       \
    static const ZelFuzzRegistration zelFuzzInputRegistration_##name(#name, zelFuzzInput_##name);  \
    static int zelFuzzInput_##name
#define ZEL_FUZZ_APPLICATION(name)                                                                 \
    static QCoreApplication *zelFuzzApplication_##name(int &, char **);                            \
    static const ZelFuzzRegistration zelFuzzApplicationRegistration_##name(                        \
        #name, zelFuzzApplication_##name);                                                         \
    static QCoreApplication *zelFuzzApplication_##name
#endif

// A target of the replay program, as its file registered it.
struct ZelFuzzTarget {
    ZelFuzzInput input = nullptr;
    ZelFuzzApplicationMaker application = nullptr; // null: the core application
};

// Adds a target's input function or application to the replay program's list.
struct ZelFuzzRegistration {
    ZelFuzzRegistration(const char *name, ZelFuzzInput input);
    ZelFuzzRegistration(const char *name, ZelFuzzApplicationMaker application);
};

// The registered target of that name; null when no file registered its input function.
const ZelFuzzTarget *zelFuzzTargetNamed(const QString &name);
// The names of the registered targets, sorted.
QStringList zelFuzzTargetNames();
// The application zelFuzzStart makes, from then on (the replay program sets its target's).
void zelFuzzUseApplication(ZelFuzzApplicationMaker application);

// Sets the process up once for the targets: a core application (the engines start timers and
// look at the application's thread), operator messages and the debug log silenced so that an
// input costs its parse and not its logging. A critical or fatal log line aborts, as it ends
// the program while a core object exists: the fuzzer then reports it as a crash.
// ZEL_FUZZ_LOG=1 in the environment keeps the debug log on standard error.
void zelFuzzStart();

// The application zelFuzzStart makes when none exists: a core application, unless the target
// defines its own (a target that draws makes a GUI application on the offscreen platform).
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

// Whether both coordinates are finite numbers.
inline bool zelFuzzFinite(double x, double y)
{
    return std::isfinite(x) && std::isfinite(y);
}

// Whether the three coordinates of a point in space are finite numbers.
inline bool zelFuzzFinite(const X3Point &p)
{
    return zelFuzzFinite(p.x, p.y) && std::isfinite(p.z);
}

// Fails with `what` when the value is not a finite number.
inline void zelFuzzCheckFinite(double value, const char *what)
{
    if (!std::isfinite(value))
        zelFuzzFail(what);
}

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
