#pragma once

#include <QByteArray>
#include <QString>

// Writes profile archive databases in the layout the restore reads: a Profiles row per
// archived profile and one Profiles_Content row per file, FileName being the file's path below
// the profiles root and Content the hexadecimal text of the file compressed by qCompress at
// level 9. Damaged rows are written with addRawFile. Uses a connection of its own.
class ProfileArchiveWriter
{
public:
    // Creates the database file (replacing one that exists) with both tables.
    explicit ProfileArchiveWriter(const QString &databasePath);
    ~ProfileArchiveWriter();
    ProfileArchiveWriter(const ProfileArchiveWriter &) = delete;
    ProfileArchiveWriter &operator=(const ProfileArchiveWriter &) = delete;

    bool isOpen() const { return m_open; }
    QString lastError() const { return m_error; }

    bool addProfile(int id, const QString &profileName, const QString &comment = QString());
    // One row holding `bytes` as the archive writer stores a file.
    bool addFile(int id, const QString &fileName, const QByteArray &bytes);
    // One row whose Content column is `content` as it stands.
    bool addRawFile(int id, const QString &fileName, const QByteArray &content, qint64 fileSize);
    // Every file below profilesRoot/profileName, hidden ones included.
    bool addProfileFolder(int id, const QString &profilesRoot, const QString &profileName);

    // The Content text of a file: hexadecimal text of qCompress(bytes, 9).
    static QByteArray encodeContent(const QByteArray &bytes);

private:
    bool exec(const QString &sql);

    QString m_connection;
    bool m_open = false;
    QString m_error;
};
