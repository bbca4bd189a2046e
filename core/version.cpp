#include <core/version.h>

#include <cstdio>

QString buildDate()
{
    return QStringLiteral(__DATE__);
}

QString getVersion()
{
    return QString::asprintf("Ver:%d.%d.%04d", ZEL_VERSION_MAJOR, ZEL_VERSION_MINOR,
                             ZEL_VERSION_BUILD);
}

QString getVersionN()
{
    return QString::asprintf("%d.%d.%04d", ZEL_VERSION_MAJOR, ZEL_VERSION_MINOR,
                             ZEL_VERSION_BUILD);
}

QString getVersionBuild()
{
    return QString::asprintf("Ver:%d.%d.%04d.  Build %s", ZEL_VERSION_MAJOR, ZEL_VERSION_MINOR,
                             ZEL_VERSION_BUILD, qPrintable(buildDate()));
}

void printfVersion()
{
    std::printf("%d.%d.%04d\n", ZEL_VERSION_MAJOR, ZEL_VERSION_MINOR, ZEL_VERSION_BUILD);
    std::fflush(stdout);
}

QString getZelCNCVersion()
{
    return QString::asprintf("zelCNC version: %d.%02d.%02d\r\n", ZEL_VERSION_MAJOR,
                             ZEL_VERSION_MINOR, ZEL_VERSION_SERVER_BUILD);
}
