/*
 * Collects test classes during static initialization and later runs those that pass both
 * environment filters, turning their results into one failure count.
 */
#include <support/zeltestregistry.h>

#include <QByteArray>
#include <QList>
#include <QtGlobal>

#include <cstdio>

std::vector<ZelTestEntry> &zelTestRegistry()
{
    // A function-local static is built on first use, so registrars in other source files can add
    // entries whatever their initialization order.
    static std::vector<ZelTestEntry> registry;
    return registry;
}

// The file name of a path, without its folders.
static QByteArray registeredFileName(const char *path)
{
    const QByteArray file(path);
    return file.mid(file.lastIndexOf('/') + 1);
}

int runZelTests(int argc, char **argv)
{
    // ZEL_TEST_CLASS=TstName runs that class alone, so that its functions can be named.
    const QByteArray only = qgetenv("ZEL_TEST_CLASS");
    // A variable that is set but empty still filters: the split yields one empty name, which
    // matches no file, and the run ends as a failure.
    const bool byFile = qEnvironmentVariableIsSet("ZEL_TEST_FILES");
    const QList<QByteArray> files = qgetenv("ZEL_TEST_FILES").split(',');
    int failures = 0;
    int run = 0;
    for (const ZelTestEntry &entry : zelTestRegistry()) {
        if (!only.isEmpty() && only != entry.name)
            continue;
        if (byFile && !files.contains(registeredFileName(entry.file)))
            continue;
        ++run;
        // A class counts as one failure however many of its functions fail.
        failures += entry.run(argc, argv) != 0 ? 1 : 0;
    }
    if (run == 0 && (byFile || !only.isEmpty())) {
        fprintf(stderr, "No test class of this program matches ZEL_TEST_CLASS \"%s\" and "
                        "ZEL_TEST_FILES \"%s\".\n",
                only.constData(), qgetenv("ZEL_TEST_FILES").constData());
        return 1;
    }
    return failures;
}
