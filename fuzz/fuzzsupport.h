#pragma once

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>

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

// A folder of the process for the files a target writes, removed at exit.
QString zelFuzzFolder();

// The input as bytes, without a copy; valid while the input is.
inline QByteArray zelFuzzBytes(const uint8_t *data, size_t size)
{
    return QByteArray::fromRawData(reinterpret_cast<const char *>(data), int(size));
}

// Ends the process with a message when an invariant of a target does not hold: the fuzzer
// reports it like a crash, and the replay fails.
[[noreturn]] void zelFuzzFail(const char *what, const QString &detail = QString());
