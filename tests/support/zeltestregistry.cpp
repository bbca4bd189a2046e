#include <support/zeltestregistry.h>

#include <QByteArray>
#include <QtGlobal>

std::vector<ZelTestEntry> &zelTestRegistry()
{
    static std::vector<ZelTestEntry> registry;
    return registry;
}

int runZelTests(int argc, char **argv)
{
    // ZEL_TEST_CLASS=TstName runs that class alone, so that its functions can be named.
    const QByteArray only = qgetenv("ZEL_TEST_CLASS");
    int failures = 0;
    for (const ZelTestEntry &entry : zelTestRegistry())
        if (only.isEmpty() || only == entry.name)
            failures += entry.run(argc, argv) != 0 ? 1 : 0;
    return failures;
}
