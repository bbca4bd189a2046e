#pragma once

#include <core/archivedprofile_t.h>

#include <QList>
#include <QSqlDatabase>
#include <QString>

// The profile archive: an SQLite database of archived profiles (connection "db_profiles").
//   Profiles (id integer primary key, ProfileName nchar, Comment nchar, CreateDate Date)
//   Profiles_Content (id integer, FileName nvarchar(256), Path nvarchar(256),
//                     Content varbinary(256000), FileSize int)
// One Profiles_Content row per archived file: `id` is the Profiles id, `FileName` the file's
// path below the profiles root ("/", the profile's folder name, "/", the path inside it),
// `Content` the hexadecimal text of the file compressed by qCompress (a 4-byte big-endian
// length, then a zlib stream), `FileSize` the uncompressed size.
// Everything here runs on the GUI thread; a connection is used only on the thread that made it.

// The archive database file, relative to the working directory; the main window sets it.
extern QString ProfilesArchive;

// The SQLite connection of that name, made with the "QSQLITE" driver when none exists. An
// existing connection is returned as it is (not opened); the caller sets the file and opens it.
QSqlDatabase connect2db(const QString &connectionName);

// Restores archive entry `profileId` into the folder of profile `profileName` (a single folder
// name). The files are extracted into a hidden folder beside the profiles and replace the
// profile only when every row decoded, uncompressed and was written; otherwise the profile
// stays as it was. Rows whose name has no second "/" or leads outside the profile are skipped.
// Every failure is logged and posted to the operator. True when the profile was replaced;
// "db_profiles" stays open.
bool DB2profile(int profileId, const QString &profileName);

// The Profiles rows of the archive (id, name, comment, date), in the order the database returns
// them, appended to `rows`. A missing archive file is not created: false then, as when the file
// does not open or the table cannot be read. "db_profiles" is closed and removed afterwards.
bool readArchivedProfiles(QList<archived_profile_t> *rows);

// What storing a profile in the archive came to.
enum class ArchiveStore {
    Stored,
    // The database did not open (its folder or file cannot be made or is no database).
    NotOpened,
    // A table, a query or a file of the profile failed: the archive is as it was before.
    Failed
};

// Stores the files of the profile folder `profileName` (below kglobal.profilesRoot) in the
// archive ProfilesArchive, making its folder and tables when missing: under the Profiles row
// whose name, date and comment are those of `entry` (inserted when there is none), whose
// earlier file rows it replaces. Every regular file below the folder is stored, in name order,
// hidden files and links left out: FileName and Path "/", the folder name, "/", the path inside
// it; Content the hexadecimal text of qCompress at level 9; FileSize the size in bytes. All in
// one transaction, so a failure leaves the archive as it was. Every value is a bound value.
// `why` tells the failure; `id` (when given) gets the entry's id. "db_profiles" is closed and
// removed afterwards.
ArchiveStore storeProfileInArchive(const archived_profile_t &entry, const QString &profileName,
                                   QString *why, int *id = nullptr);

// Whether `name` can name a profile folder: one folder below the profiles root, so not empty,
// not "." or "..", and without "/", "\\" or NUL.
bool isProfileFolderName(const QString &name);
