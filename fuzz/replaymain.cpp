// A replay program of fuzz targets: runs every file of the folders (or the files) named
// on the command line after the target's name through that target once, in name order, so that
// a seed corpus guards the target in every test run and a reproducer replays without
// libFuzzer. Each file is named on standard output before it runs: a crash or a hang shows
// which one it was.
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

static bool runFile(ZelFuzzInput input, const QString &path, ReplayWatchdog &watchdog)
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
    input(copy.get(), size);
    watchdog.stop();
    return true;
}

int main(int argc, char **argv)
{
    const ZelFuzzTarget *target =
        argc < 3 ? nullptr : zelFuzzTargetNamed(QString::fromLocal8Bit(argv[1]));
    if (!target) {
        if (argc >= 3)
            std::fprintf(stderr, "no fuzz target named %s\n", argv[1]);
        std::fprintf(stderr, "usage: %s target folder-or-file...\ntargets: %s\n", argv[0],
                     qPrintable(zelFuzzTargetNames().join(QLatin1Char(' '))));
        return 2;
    }
    zelFuzzUseApplication(target->application);
    zelFuzzStart();
    ReplayWatchdog watchdog(InputTimeLimit, SizeLimitMb);
    int runs = 0;
    int failures = 0;
    for (int i = 2; i < argc; ++i) {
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
            if (runFile(target->input, path, watchdog))
                ++runs;
            else
                ++failures;
        }
    }
    std::printf("%d inputs run\n", runs);
    // An empty corpus guards nothing.
    return failures == 0 && runs > 0 ? 0 : 1;
}
