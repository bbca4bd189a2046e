#pragma once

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
