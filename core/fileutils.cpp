/*
 * Copies, compares, removes and rewrites files and folders, reporting trouble to the debug log.
 * The tree copy and both removals walk a listing taken before they change anything, and call
 * themselves for sub-folders. Text and byte writers end in one whole-file replace: it first clears
 * the temporary files that earlier saves of the same path left, then writes a new one and renames
 * it over the target. Only the two writers also post a failure to the operator; the replace hands
 * its reason back to the caller.
 */
#include <core/fileutils.h>
#include <core/kmessage.h>

#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

// The machine-state document and its first backup belong to one machine; a copied profile
// starts without them.
static bool isMachineStateFile(const QString &name)
{
    // Matches the end of the name, so a prefixed name such as "old-cnc-variables.xml" is held back
    // too, while a later backup ending in ".bk1" is copied.
    return name.endsWith(QLatin1String("cnc-variables.xml")) ||
           name.endsWith(QLatin1String("cnc-variables.xml.bk0"));
}

void copyFile(const QString &source, const QString &destination)
{
    if (!QFile::exists(source)) {
        qDebug().noquote() << "copyFile::source not found::" + source;
        return;
    }
    // The old destination stays until the new bytes are all in place: a source that cannot
    // be read (a folder, a broken resource) or a write that fails loses nothing.
    bool copied = false;
    QFile in(source);
    if (in.open(QIODevice::ReadOnly) && QFileInfo(source).isFile()) {
        QSaveFile out(destination);
        if (out.open(QIODevice::WriteOnly)) {
            const QByteArray bytes = in.readAll();
            // readAll gives no failure of its own, it just returns the bytes it got, so the error
            // state has to be asked. An empty source passes, with 0 of 0 bytes written, and gives
            // an empty destination.
            copied = in.error() == QFileDevice::NoError && out.write(bytes) == bytes.size() &&
                     out.commit();
            if (!copied)
                out.cancelWriting();
        }
    }
    // The permissions are set after the commit, because only then does the destination name stand
    // for the new file.
    if (copied) {
        QFile::setPermissions(destination, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                               QFileDevice::ReadUser | QFileDevice::WriteUser |
                                               QFileDevice::ReadGroup | QFileDevice::ReadOther);
        return;
    }
    // Every failure after the existence check ends here, a read error too; the last word tells
    // whether a destination exists now.
    qDebug().noquote() << "Error::copyFile:: Probably destination is wrong::" + destination
                       << "source::" + source
                       << (QFile::exists(destination) ? "true" : "false");
}

static QString lastComponent(const QString &path)
{
    // Cleaning the absolute path drops a trailing slash and resolves "..": "profiles/mill/" gives
    // "mill", where fileName alone would give an empty text.
    return QFileInfo(QDir::cleanPath(QFileInfo(path).absoluteFilePath())).fileName();
}

// Copies the content of `source` into the folder `target`. Sub-folders go into sub-folders of
// the same name, so a folder that is named like its parent stays nested.
static bool copyFolderInto(const QString &source, const QString &destination, const QString &target,
                           bool overwrite)
{
    qDebug() << "copyDir(" << source << "," << destination << ")";
    const QFileInfo sourceInfo(source);
    if (!sourceInfo.isDir() || !sourceInfo.isReadable()) {
        qDebug() << "Folder is NOT readable: " << sourceInfo.absoluteFilePath();
        return false;
    }
    if (!QDir().mkpath(target)) {
        qDebug() << "Folder doesn't exists and cannot be created:" << target;
        return false;
    }
    bool complete = true;
    // The default filter of QDir lists no hidden entries, so they are not copied and do not count
    // as a failure.
    const QFileInfoList entries = QDir(source).entryInfoList();
    for (const QFileInfo &entry : entries) {
        const QString name = entry.fileName();
        if (name == QLatin1String(".") || name == QLatin1String(".."))
            continue;
        // Links first: a link to a folder is not followed (a link to a parent would never end).
        if (entry.isSymLink())
            continue;
        if (entry.isDir()) {
            // The recursion passes the finished target path and does not go back through copyDir,
            // whose name comparison is meant for the top level alone.
            if (!copyFolderInto(entry.absoluteFilePath(), target, target + QLatin1Char('/') + name,
                                overwrite))
                complete = false;
            continue;
        }
        if (!entry.isFile())
            return false;
        if (!QFile::exists(entry.absoluteFilePath())) {
            qDebug() << "NOT EXIST??? " << name;
            continue;
        }
        const QString targetFile = target + QLatin1Char('/') + name;
        const QFileInfo existing(targetFile);
        // A folder standing where the file should go does not count as an existing file: the copy
        // below then fails on it and the result becomes false.
        if (!overwrite && existing.exists() && !existing.isDir())
            continue;
        if (isMachineStateFile(name))
            continue;
        // QFile::copy refuses an existing target, so the old file has to go first; if there is
        // none, the failed remove does not matter.
        QFile::remove(targetFile);
        if (!QFile::copy(entry.absoluteFilePath(), targetFile)) {
            qDebug() << "!cp_result:" << name << "false";
            complete = false;
        }
    }
    return complete;
}

bool copyDir(const QString &source, const QString &destination, bool overwrite)
{
    // Copying "a/mill" to "b/mill" merges into "b/mill", and copying "a/mill" to "b" gives
    // "b/mill" as well, because the source name is then appended.
    const QString sourceName = lastComponent(source);
    const QString target = sourceName == lastComponent(destination)
                               ? destination
                               : destination + QLatin1Char('/') + sourceName;
    return copyFolderInto(source, destination, target, overwrite);
}

void removeContentRecursive(const QString &path)
{
    qDebug() << "##removeContentRecursive:" << path;
    QDir dir(path);
    const QFileInfoList entries = dir.entryInfoList();
    for (const QFileInfo &entry : entries) {
        const QString name = entry.fileName();
        if (name == QLatin1String(".") || name == QLatin1String("..") || entry.isSymLink())
            continue;
        // rmdir takes only an empty folder, so a sub-folder that still holds a hidden entry or a
        // link stays, without a message.
        if (entry.isDir()) {
            removeContentRecursive(entry.absoluteFilePath());
            // Only the emptied sub-folder goes: the folder being emptied and its parents stay.
            dir.rmdir(name);
        } else if (entry.isFile()) {
            qDebug() << "##removeFile:" << entry.absoluteFilePath();
            QFile::remove(entry.absoluteFilePath());
        }
    }
}

bool removeCompleteDir(const QString &path)
{
    const QFileInfo info(path);
    // A link given as the path itself is refused, so the folder it points to is not emptied
    // through it.
    if (info.isSymLink() || !info.isDir() || !info.isReadable())
        return false;
    QDir dir(path);
    bool removed = true;
    // Hidden and system entries must be listed here, broken links among them, since any entry left
    // behind would make the final rmdir fail.
    const QFileInfoList entries =
        dir.entryInfoList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden | QDir::System);
    for (const QFileInfo &entry : entries) {
        // A link to a folder goes to the other branch, where QFile::remove deletes the link and
        // not its target.
        if (entry.isDir() && !entry.isSymLink()) {
            if (!removeCompleteDir(entry.absoluteFilePath()))
                removed = false;
        } else if (!QFile::remove(entry.absoluteFilePath())) {
            qDebug() << "Error removing file:" << entry.absoluteFilePath();
            removed = false;
        }
    }
    // Reached after failed entries too, so as much as possible is deleted and the result still
    // tells that something stayed.
    if (!dir.rmdir(dir.absolutePath()))
        removed = false;
    return removed;
}

bool fileCompare(const QString &first, const QString &second)
{
    const QFileInfo a(first);
    const QFileInfo b(second);
    // Sizes are compared first to spare reading files that differ anyway. Two empty files count as
    // not equal.
    if (!a.isFile() || !b.isFile() || a.size() != b.size() || a.size() == 0)
        return false;
    QFile fa(first);
    QFile fb(second);
    if (!fa.open(QIODevice::ReadOnly) || !fb.open(QIODevice::ReadOnly))
        return false;
    const QByteArray da = fa.readAll();
    const QByteArray db = fb.readAll();
    // A read that breaks off returns fewer bytes without failing, so the lengths are held against
    // the sizes taken before.
    if (da.size() != a.size() || db.size() != b.size())
        return false;
    return da == db;
}

// Gives false in each case, so that a writer can log, post and return its failure in one
// statement.
static bool reportWriteFailure(const QString &fileName, const QString &reason)
{
    qDebug() << "write2file: cannot write" << fileName << reason;
    kmessage(QStringLiteral("The file %1 cannot be written: %2").arg(fileName, reason), 1);
    return false;
}

bool write2file(const QStringList &lines, const QString &fileName)
{
    // The lines are joined before the file is touched, so the whole text goes through a single
    // replace.
    QByteArray bytes;
    for (const QString &line : lines)
        bytes += line.toUtf8();
    return writeBytes2file(bytes, fileName, false);
}

bool writeBytes2file(const QByteArray &bytes, const QString &fileName, bool append)
{
    if (append) {
        QFile file(fileName);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
            return reportWriteFailure(fileName, file.errorString());
        // The flush brings out an error such as a full disk while it can still be reported;
        // closing in the destructor would hide it.
        if (file.write(bytes) != bytes.size() || !file.flush())
            return reportWriteFailure(fileName, file.errorString());
        return true;
    }
    QString reason;
    if (!replaceFileWhole(fileName, bytes, &reason))
        return reportWriteFailure(fileName, reason);
    return true;
}

// The temporary name a save file takes beside its target: the target's name, a dot and six
// letters (Qt's template for a name without one of its own).
static bool isSaveLeftoverName(const QString &name, const QString &target)
{
    constexpr int Letters = 6;
    // For the target "a.xml" the name must have 5 + 1 + 6 = 12 characters: "a.xml.QwErTy" fits,
    // "a.xml.bk0" is too short.
    if (name.size() != target.size() + 1 + Letters || !name.startsWith(target) ||
        name.at(target.size()) != QLatin1Char('.'))
        return false;
    for (int i = target.size() + 1; i < name.size(); ++i) {
        const QChar c = name.at(i);
        if (!((c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
              (c >= QLatin1Char('a') && c <= QLatin1Char('z'))))
            return false;
    }
    return true;
}

int removeSaveLeftovers(const QString &path)
{
    const QFileInfo target(path);
    const QString name = target.fileName();
    if (name.isEmpty())
        return 0;
    const QDir folder = target.absoluteDir();
    int removed = 0;
    // The pattern only preselects: "?" also matches digits and signs, so the exact name test in
    // the loop decides.
    const QStringList candidates =
        folder.entryList({name + QStringLiteral(".??????")},
                         QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks);
    for (const QString &candidate : candidates) {
        if (!isSaveLeftoverName(candidate, name))
            continue;
        const QFileInfo info(folder.filePath(candidate));
        if (!info.isFile() || info.isSymLink())
            continue;
        if (QFile::remove(info.filePath())) {
            qDebug() << "removed the leftover of an interrupted save:" << info.filePath();
            ++removed;
        }
    }
    return removed;
}

bool replaceFileWhole(const QString &path, const QByteArray &bytes, QString *error)
{
    // Replaces of the same path must not overlap: this sweep goes by name and cannot tell the
    // temporary file of a running save from an abandoned one.
    removeSaveLeftovers(path);
    QSaveFile file(path);
    // The chain stops at the first failure, and a QSaveFile destroyed without a commit discards
    // its temporary file, leaving the target untouched.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

QString keptCopyName(const QString &path)
{
    // The fields run from year to second with leading zeros, which makes text order equal to time
    // order.
    return path + QDateTime::currentDateTime().toString(QStringLiteral("-yyyy-MM-dd-HH-mm-ss"));
}

QString keepFileAside(const QString &path)
{
    const QString kept = keptCopyName(path);
    // QFile::rename does not overwrite. A second call for the same path within one second builds
    // the same name and gets an empty string.
    if (!QFile::rename(path, kept)) {
        qDebug() << "keepFileAside: cannot rename" << path << "to" << kept;
        return QString();
    }
    return kept;
}
