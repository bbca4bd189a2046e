/*
 * Joins the lines into one byte block and loads the file only after the whole block has been
 * written.
 */
#include <cam/gui/sawjobfile.h>

#include <machine/zelcnc.h>

#include <core/fileutils.h>

bool writeAndLoadSawJob(ZelCNC *cnc, const QStringList &lines, const QString &path)
{
    QByteArray bytes;
    for (const QString &line : lines)
        bytes += line.toLatin1() + "\r\n";
    if (!writeBytes2file(bytes, path, false))
        return false;
    cnc->loadJobFile(path, true, false, false);
    return true;
}
