/*
 * Walks a folder tree depth first and hands the content of its regular files, each read whole, to
 * a callback. The entry point starts with an empty set of ancestors, which the recursion shares by
 * pointer: a level adds its canonical path on entry and removes it before leaving.
 */
#include <core/profilewalk.h>

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

// `ancestors` holds the canonical folders being walked above, so that a link back into one of
// them is not walked for ever.
static bool walkProfileFolder(const QString &folder, const ProfileWalk::FileTaken &take,
                              QSet<QString> *ancestors)
{
    const QDir dir(folder);
    if (!dir.isReadable()) {
        qDebug() << "Folder is NOT readable: " << folder;
        return false;
    }
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    ancestors->insert(canonical);
    bool walked = true;
    // QDir::System lists the broken links and special files, which end the walk below.
    const QFileInfoList entries = dir.entryInfoList(
        QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo &entry : entries) {
        const QString path = entry.filePath();
        if (entry.isDir()) {
            if (ancestors->contains(entry.canonicalFilePath())) {
                qDebug() << "ProfileWalk: skipped, a link back into its own folder:" << path;
                continue;
            }
            walkProfileFolder(path, take, ancestors);
            continue;
        }
        // isDir() follows links, so a link to a folder was already walked above; one that gets
        // here leads to a file or nowhere.
        if (entry.isSymLink())
            continue;
        if (!entry.isFile()) {
            qDebug() << "ProfileWalk: neither folder, link nor file:" << path;
            walked = false;
            break;
        }
        if (ProfileWalk::isBackupCopy(path))
            continue;
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        take(path, file.readAll());
    }
    // Only the chain above may block a folder: once removed, it can be walked again through a link
    // beside it. The break above, unlike a return, still gets here.
    ancestors->remove(canonical);
    return walked;
}

bool ProfileWalk::walk(const QString &folder, const FileTaken &take)
{
    QSet<QString> ancestors;
    return walkProfileFolder(folder, take, &ancestors);
}

QString ProfileWalk::relativePath(const QString &profilesFolder, const QString &path)
{
    // With "/p" as the profiles folder, "/p/mill/a.xml" becomes "/mill/a.xml".
    return QLatin1Char('/') + QDir(profilesFolder).relativeFilePath(path);
}

bool ProfileWalk::isBackupCopy(const QString &path)
{
    static const char *const suffixes[] = {".bk0", ".bk1", ".bk2", ".bk3", ".bak", ".bk4"};
    for (const char *suffix : suffixes)
        if (path.endsWith(QLatin1String(suffix), Qt::CaseSensitive))
            return true;
    return false;
}
