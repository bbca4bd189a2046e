#pragma once

#include <QString>
#include <QStringList>

// Folder and file utilities of the profiles folder: the first fill of the user's profiles, the
// copy and removal of profile folders, whole-file comparison, the text-lines writer and the
// whole-file replace the project and store writers share. They report to the debug log; none
// throws. The replace runs on any thread, the others on the GUI thread.

// Copies the one file `source` (a built-in resource ":/..." too) to `destination`, replacing
// it. The bytes go to a save file beside the destination that is renamed over it once they
// are all written, so a copy that fails leaves the old destination as it was. The copy gets
// read and write for its owner and read for everyone else (a resource copy is thus writable
// like any profile file, yet no other local user may change a machine's file). A missing
// source or a failed copy goes to the debug log only; no folder is made for the destination.
void copyFile(const QString &source, const QString &destination);

// Copies the tree of `source` into `destination`. When the last path components of both are
// equal the contents merge into `destination`; otherwise the tree lands in a sub-folder of
// `destination` named after `source`. Existing target files stay unless `overwrite` is set.
// "cnc-variables.xml" and "cnc-variables.xml.bk0" are never copied (a copied profile starts
// without the machine-state document and its first backup); symbolic links are skipped.
// False when the source is not readable, holds an entry that is neither folder, link nor file,
// or any folder or file could not be created; the other entries are copied all the same.
bool copyDir(const QString &source, const QString &destination, bool overwrite);

// Deletes the files and sub-folders inside `path` (hidden entries and symbolic links stay);
// the folder itself and its parents stay.
void removeContentRecursive(const QString &path);

// Deletes the folder `path` with everything in it; symbolic links are removed, never followed.
// True when the folder was readable and is gone.
bool removeCompleteDir(const QString &path);

// True when both files exist, are not empty and hold the same bytes.
bool fileCompare(const QString &first, const QString &second);

// Replaces the file `fileName` with the lines, written as UTF-8 with no separator added (the
// lines carry their own line ends). The file is replaced only once everything is written, so a
// failed write leaves the previous file as it was; a failure is logged, posted to the operator
// and gives false.
bool write2file(const QStringList &lines, const QString &fileName);
// Writes `bytes` as the file `fileName`: replaced as write2file does, or with `append` added
// at the end of the file in place. A failure is logged, posted to the operator once and gives
// false; a replaced file then stays as it was.
bool writeBytes2file(const QByteArray &bytes, const QString &fileName, bool append);

// Replaces the file `path` with `bytes` once they are all written: a save file beside it,
// renamed over it at the end, so the file is always the old one or the new one. False, the old
// file kept and the reason in `error`, on failure. The save files that an earlier replace of
// the same file left behind (removeSaveLeftovers) go first.
bool replaceFileWhole(const QString &path, const QByteArray &bytes, QString *error = nullptr);
// A save killed between writing its save file and renaming it over `path` leaves that file
// for good, named `path` + "." + six letters. Removes such regular files of `path` (and no
// other: not another file's, not a folder or link, not another suffix); gives how many went.
int removeSaveLeftovers(const QString &path);

// The name under which a copy of `path` that is no longer the file itself is kept beside it:
// `path` with "-yyyy-MM-dd-HH-mm-ss" of the current local time appended, so the kept copies of
// one file sort by age and none takes the name of a file the program reads.
QString keptCopyName(const QString &path);
// Renames `path` to keptCopyName(`path`), keeping a file the program cannot use for the
// operator to look at or mend. The kept name, or an empty string (logged) when the rename fails.
QString keepFileAside(const QString &path);
