#include <core/supportprofilerestore.h>

#include <core/profilearchive.h>
#include <core/profilearchivefile.h>

#include <QDebug>
#include <QDir>
#include <QStringList>

bool SupportProfileRestore::chosen(const QString &path, const Choice &choice, bool *screenSkipped)
{
    *screenSkipped = false;
    if (path.contains(QLatin1String("/macros/")) && choice.macros)
        return true;
    if (path.contains(QLatin1String("/plc/")) && choice.plc)
        return true;
    if ((path.contains(QLatin1String("cnc-variables.xml")) ||
         path.contains(QLatin1String("cnc-tools.xml"))) &&
        choice.variables)
        return true;
    if (!choice.screen)
        return false;
    if (path.contains(QLatin1String(".xml")) || path.contains(QLatin1String("description")) ||
        path.contains(QLatin1String(".style")))
        return true;
    *screenSkipped = true;
    return false;
}

bool SupportProfileRestore::safePath(const QString &path)
{
    if (!path.startsWith(QLatin1Char('/')))
        return false;
    const QStringList parts = path.mid(1).split(QLatin1Char('/'));
    if (parts.size() < 2 || !isProfileFolderName(parts.first()))
        return false;
    for (const QString &part : parts) {
        if (part.isEmpty() || part == QLatin1String(".") || part == QLatin1String("..") ||
            part.contains(QLatin1Char('\\')) || part.contains(QChar(0)))
            return false;
    }
    return true;
}

SupportProfileRestore::Plan SupportProfileRestore::plan(const QByteArray &archive,
                                                        const QString &profilesRoot,
                                                        const Choice &choice)
{
    Plan plan;
    const ProfileArchiveFile::Contents contents =
        ProfileArchiveFile::read(archive, FileCap, TotalCap);
    if (!contents.complete)
        return plan;
    // A failed download arrives as no bytes at all: nothing to restore, so nothing may go.
    if (contents.records.isEmpty()) {
        qDebug().noquote() << "Profile restore refused, the archive holds no file.";
        return plan;
    }
    const QString root = QDir::cleanPath(profilesRoot);
    for (const ProfileArchiveFile::Record &record : contents.records) {
        const QString file = QDir::cleanPath(root + record.path);
        if (!safePath(record.path) || !file.startsWith(root + QLatin1Char('/'))) {
            qDebug().noquote() << "Profile restore refused, a path leaves its profile folder:"
                               << record.path;
            return plan;
        }
        if (!record.intact) {
            qDebug().noquote() << "Profile restore refused, a file is damaged or too large:"
                               << record.path;
            return plan;
        }
        bool screenSkipped = false;
        if (chosen(record.path, choice, &screenSkipped))
            plan.writes.append({file, record.data});
        else if (screenSkipped)
            qDebug().noquote() << "SKIPPED file:" << record.path;
    }
    plan.accepted = true;
    return plan;
}
