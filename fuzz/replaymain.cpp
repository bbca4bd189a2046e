// The replay program of a fuzz target: runs every file of the folders (or the files) named on
// the command line through the target once, in name order, so that a seed corpus guards the
// target in every test run and a reproducer replays without libFuzzer. Each file is named on
// standard output before it runs: a crash or a hang shows which one it was.
#include "fuzzsupport.h"
#include "replaywatchdog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <cstdio>
#include <cstring>
#include <memory>

// A seed runs in milliseconds: an input still running after a minute (room for the slow debug
// and sanitizer builds) is a hang. The size is libFuzzer's default limit.
static constexpr std::chrono::seconds InputTimeLimit(60);
static constexpr long SizeLimitMb = 2048;

static bool runFile(const QString &path, ReplayWatchdog &watchdog)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(path));
        return false;
    }
    const QByteArray bytes = file.readAll();
    std::printf("%s (%d bytes)\n", qPrintable(path), int(bytes.size()));
    std::fflush(stdout);
    // A copy of exactly the input's size, as libFuzzer hands it: reads past the end are found.
    const size_t size = size_t(bytes.size());
    std::unique_ptr<uint8_t[]> copy(new uint8_t[size ? size : 1]);
    std::memcpy(copy.get(), bytes.constData(), size);
    watchdog.start(path);
    LLVMFuzzerTestOneInput(copy.get(), size);
    watchdog.stop();
    return true;
}

int main(int argc, char **argv)
{
    zelFuzzStart();
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s folder-or-file...\n", argv[0]);
        return 2;
    }
    ReplayWatchdog watchdog(InputTimeLimit, SizeLimitMb);
    int runs = 0;
    int failures = 0;
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        const QFileInfo info(arg);
        QStringList files;
        if (info.isDir()) {
            const QDir dir(arg);
            for (const QString &name : dir.entryList(QDir::Files, QDir::Name))
                files << dir.filePath(name);
        } else if (info.isFile()) {
            files << arg;
        } else {
            std::fprintf(stderr, "no such file or folder: %s\n", argv[i]);
            ++failures;
        }
        for (const QString &path : qAsConst(files)) {
            if (runFile(path, watchdog))
                ++runs;
            else
                ++failures;
        }
    }
    std::printf("%d inputs run\n", runs);
    // An empty corpus guards nothing.
    return failures == 0 && runs > 0 ? 0 : 1;
}
