#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

// ProfileWalk: the files of a profile folder as the profile archive takes them, for the archive
// database and the ".prf" archive alike. Entries in name order without regard to case, folders
// and files mixed; hidden entries are not listed; a sub-folder (also one reached through a link)
// is walked where it stands; a link to a file is skipped; ".bk0" to ".bk4" and ".bak" copies
// (case-sensitive) are skipped, other copies (".sync", ".reserved") taken; a file that cannot be
// opened is left out. Stateless; any thread.
class ProfileWalk
{
public:
    // One file: its full path (through the links walked) and its whole content.
    using FileTaken = std::function<void(const QString &path, const QByteArray &bytes)>;

    // Every file of the walk under `folder` handed to `take`, in walk order. False when the
    // folder cannot be read (logged "Folder is NOT readable: " with its path) or holds an entry
    // that is neither folder, link nor regular file (its walk ends there); a sub-folder's
    // failure does not change its parent's result.
    static bool walk(const QString &folder, const FileTaken &take);

    // The archive's name of a file of the walk: "/" and its path below `profilesFolder` (the
    // folder's leading prefix removed), with "/" separators.
    static QString relativePath(const QString &profilesFolder, const QString &path);

    // Whether the walk skips a file of this path as a backup copy.
    static bool isBackupCopy(const QString &path);
};
