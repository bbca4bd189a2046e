#include <core/kglobal.h>
#include <core/kmessage.h>
#include <core/profilearchive.h>

#include <QDebug>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QVariant>
#include <QtEndian>

#include <algorithm>

QString ProfilesArchive = QStringLiteral("db/profiles.sqlite");

QSqlDatabase connect2db(const QString &connectionName)
{
    if (QSqlDatabase::contains(connectionName))
        return QSqlDatabase::database(connectionName, false);
    return QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName);
}

static bool refuse(const QString &operatorText)
{
    kmessage(QStringLiteral("Profile restore failed: ") + operatorText, 1);
    return false;
}

bool isProfileFolderName(const QString &name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
           !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) &&
           !name.contains(QChar(0));
}

// deflate never packs more than 1032 bytes into one, so a larger length header is damage; the
// check keeps a damaged header from allocating gigabytes.
static constexpr quint64 MaxDeflateRatio = 1032;

static bool decodeContent(const QByteArray &hex, QByteArray *bytes, QString *why)
{
    if (hex.size() % 2 != 0) {
        *why = QStringLiteral("odd length of the hexadecimal text");
        return false;
    }
    for (const char c : hex) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'))) {
            *why = QStringLiteral("not hexadecimal text");
            return false;
        }
    }
    const QByteArray packed = QByteArray::fromHex(hex);
    if (packed.size() < 4) {
        *why = QStringLiteral("shorter than its length header");
        return false;
    }
    const quint32 expected = qFromBigEndian<quint32>(packed.constData());
    if (expected == 0 && packed.size() == 4) {
        bytes->clear(); // qCompress writes an empty file as the bare header
        return true;
    }
    if (expected > quint64(packed.size() - 4) * MaxDeflateRatio + 64) {
        *why = QStringLiteral("length header larger than the data can hold");
        return false;
    }
    *bytes = qUncompress(packed);
    if (quint32(bytes->size()) != expected) {
        *why = QStringLiteral("damaged compressed data");
        return false;
    }
    return true;
}

static bool writeRestoredFile(const QString &path, const QByteArray &bytes, QString *why)
{
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        *why = QStringLiteral("its folder cannot be created");
        return false;
    }
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        *why = file.errorString();
        return false;
    }
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        *why = file.errorString();
        return false;
    }
    file.close();
    return true;
}

bool DB2profile(int profileId, const QString &profileName)
{
    if (!isProfileFolderName(profileName)) {
        qDebug() << "DB2profile: not a profile folder name:" << profileName;
        return refuse(QStringLiteral("\"%1\" is not a profile folder name.").arg(profileName));
    }
    if (kglobal.profilesRoot.isEmpty()) {
        qDebug() << "DB2profile: the profiles folder is not set" << __FILE__ << __LINE__;
        return refuse(QStringLiteral("the profiles folder is not known."));
    }
    // Opening a missing file would create an empty database in its place.
    if (!QFileInfo(ProfilesArchive).isFile()) {
        qDebug() << "DB2profile: no archive file" << ProfilesArchive;
        return refuse(
            QStringLiteral("the profile archive %1 does not exist.").arg(ProfilesArchive));
    }
    QSqlDatabase db = connect2db(QStringLiteral("db_profiles"));
    db.setDatabaseName(ProfilesArchive);
    if (!db.open()) {
        qDebug() << "DB2profile: cannot open" << ProfilesArchive << db.lastError().text();
        return refuse(
            QStringLiteral("the profile archive %1 cannot be opened.").arg(ProfilesArchive));
    }

    const QString target = kglobal.profileFolder(profileName);
    const QFileInfo targetInfo(target);
    if ((targetInfo.exists() && !targetInfo.isDir()) || !QDir().mkpath(kglobal.profilesRoot)) {
        qDebug() << "Folder doesn't exists and cannot be created:" << target;
        return refuse(QStringLiteral("the profile folder %1 cannot be created.").arg(target));
    }
    if (targetInfo.exists() && !targetInfo.isReadable()) {
        qDebug() << "Folder is Not readable: " << targetInfo.absoluteFilePath();
        return refuse(QStringLiteral("the profile folder %1 is not readable.").arg(target));
    }

    QSqlQuery query(db);
    const bool prepared = query.prepare(QStringLiteral(
        "SELECT id, FileName, Content, FileSize FROM Profiles_Content WHERE id = ?"));
    query.addBindValue(profileId);
    if (!prepared || !query.exec()) {
        qDebug() << "DB2profile: query failed" << query.lastError().text();
        return refuse(
            QStringLiteral("the profile archive %1 cannot be read.").arg(ProfilesArchive));
    }

    // Hidden, so no profile list shows it; beside the profile, so the final move is a rename.
    QTemporaryDir work(kglobal.profilesRoot + QStringLiteral("/.restore-XXXXXX"));
    const QString extracted = work.path() + QStringLiteral("/new");
    if (!work.isValid() || !QDir().mkdir(extracted)) {
        qDebug() << "Folder doesn't exists and cannot be created:" << extracted;
        return refuse(QStringLiteral("no folder for the restore can be created in %1.")
                          .arg(kglobal.profilesRoot));
    }

    int rows = 0;
    int files = 0;
    while (query.next()) {
        ++rows;
        const QString storedName = query.value(1).toString();
        const int slash = storedName.indexOf(QLatin1Char('/'), 1);
        if (slash < 0) {
            qDebug() << "DB2profile: skipped, no profile folder in" << storedName;
            continue;
        }
        if (storedName.endsWith(QLatin1Char('/'))) {
            qDebug() << "DB2profile: skipped, no file name in" << storedName;
            continue;
        }
        // The stored profile's folder name gives way to the restored one.
        const QString path = QDir::cleanPath(extracted + storedName.mid(slash));
        if (!path.startsWith(extracted + QLatin1Char('/'))) {
            qDebug() << "DB2profile: skipped, outside the profile folder:" << storedName;
            continue;
        }
        QByteArray bytes;
        QString why;
        if (!decodeContent(query.value(2).toByteArray(), &bytes, &why)) {
            qDebug() << "DB2profile: corrupt archive row" << storedName << why;
            return refuse(QStringLiteral("the archived file %1 is corrupt (%2); the profile %3 "
                                         "was not changed.")
                              .arg(storedName, why, profileName));
        }
        if (!writeRestoredFile(path, bytes, &why)) {
            qDebug() << "DB2profile: cannot write" << path << why;
            return refuse(QStringLiteral("the archived file %1 cannot be written (%2); the "
                                         "profile %3 was not changed.")
                              .arg(storedName, why, profileName));
        }
        ++files;
    }
    if (rows == 0) {
        qDebug() << "DB2profile: no rows for id" << profileId;
        return refuse(
            QStringLiteral("the profile archive holds no files for entry %1.").arg(profileId));
    }
    if (files == 0) {
        qDebug() << "DB2profile: no usable rows for id" << profileId;
        return refuse(QStringLiteral("no file of archive entry %1 belongs inside a profile "
                                     "folder; the profile %2 was not changed.")
                          .arg(profileId)
                          .arg(profileName));
    }

    // The old profile moves into the work folder and goes with it.
    const QString old = work.path() + QStringLiteral("/old");
    const bool hadProfile = targetInfo.exists() || targetInfo.isSymLink();
    if (hadProfile && !QDir().rename(target, old)) {
        qDebug() << "DB2profile: cannot move away" << target;
        return refuse(QStringLiteral("the profile folder %1 cannot be replaced; it was not "
                                     "changed.")
                          .arg(target));
    }
    if (!QDir().rename(extracted, target)) {
        qDebug() << "DB2profile: cannot move the restored files to" << target;
        if (hadProfile && !QDir().rename(old, target)) {
            // Never delete the only copy of the old profile.
            work.setAutoRemove(false);
            qDebug() << "DB2profile: the previous profile stays in" << old;
            return refuse(QStringLiteral("the profile folder %1 cannot be replaced; the "
                                         "previous profile is kept in %2.")
                              .arg(target, old));
        }
        return refuse(QStringLiteral("the profile folder %1 cannot be replaced; it was not "
                                     "changed.")
                          .arg(target));
    }
    return true;
}

static const char ArchiveConnection[] = "db_profiles";

// The archive's connection for one call: closed and removed when the call ends, after every
// query on it has gone.
class ArchiveSession
{
public:
    ArchiveSession() { m_db = connect2db(QLatin1String(ArchiveConnection)); }
    ~ArchiveSession()
    {
        m_db.close();
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QLatin1String(ArchiveConnection));
    }
    ArchiveSession(const ArchiveSession &) = delete;
    ArchiveSession &operator=(const ArchiveSession &) = delete;
    QSqlDatabase &db() { return m_db; }

private:
    QSqlDatabase m_db;
};

bool readArchivedProfiles(QList<archived_profile_t> *rows)
{
    // Opening a missing file would create an empty database in its place.
    if (!QFileInfo(ProfilesArchive).isFile()) {
        qDebug() << "readArchivedProfiles: no archive file" << ProfilesArchive;
        return false;
    }
    ArchiveSession session;
    session.db().setDatabaseName(ProfilesArchive);
    if (!session.db().open()) {
        qDebug() << "readArchivedProfiles: cannot open" << ProfilesArchive
                 << session.db().lastError().text();
        return false;
    }
    QSqlQuery query(session.db());
    if (!query.exec(QStringLiteral("SELECT id, ProfileName, Comment, CreateDate FROM Profiles"))) {
        qDebug() << "readArchivedProfiles: query failed" << query.lastError().text();
        return false;
    }
    while (query.next()) {
        archived_profile_t row;
        row.id = query.value(0).toInt();
        row.name = query.value(1).toString();
        row.comment = query.value(2).toString();
        row.date = QDate::fromString(query.value(3).toString(), Qt::ISODate);
        rows->append(row);
    }
    return true;
}

// The paths below `folder` of its regular files, in name order ignoring case.
static QStringList profileFiles(const QString &folder)
{
    QStringList files;
    QDirIterator walk(folder, QDir::Files | QDir::NoSymLinks | QDir::NoDotAndDotDot,
                      QDirIterator::Subdirectories);
    while (walk.hasNext())
        files << walk.next().mid(folder.size() + 1);
    std::sort(files.begin(), files.end(), [](const QString &a, const QString &b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    return files;
}

static bool execBound(QSqlQuery &query, const QString &sql, const QVariantList &values,
                      QString *why)
{
    if (!query.prepare(sql)) {
        *why = query.lastError().text();
        return false;
    }
    for (const QVariant &value : values)
        query.addBindValue(value);
    if (!query.exec()) {
        qDebug() << "profile archive: SQL error" << query.lastError().text() << sql;
        *why = query.lastError().text();
        return false;
    }
    return true;
}

// The id of the Profiles row of `entry`, inserted when there is none; -1 on failure.
static int entryId(QSqlDatabase &db, const archived_profile_t &entry, QString *why)
{
    const QVariantList key = {entry.name, entry.date.toString(QStringLiteral("yyyy-MM-dd")),
                              entry.comment};
    for (int round = 0; round < 2; ++round) {
        QSqlQuery find(db);
        if (!execBound(find,
                       QStringLiteral("SELECT id FROM Profiles WHERE ProfileName = ? AND "
                                      "CreateDate = ? AND Comment = ?"),
                       key, why))
            return -1;
        if (find.next())
            return find.value(0).toInt();
        if (round == 1)
            break;
        QSqlQuery insert(db);
        if (!execBound(insert,
                       QStringLiteral("INSERT INTO Profiles (ProfileName, CreateDate, Comment) "
                                      "VALUES (?, ?, ?)"),
                       key, why))
            return -1;
    }
    *why = QStringLiteral("the new entry cannot be found again");
    return -1;
}

static bool storeFiles(QSqlDatabase &db, int id, const QString &profileName, QString *why)
{
    QSqlQuery remove(db);
    if (!execBound(remove, QStringLiteral("DELETE FROM Profiles_Content WHERE id = ?"), {id},
                   why))
        return false;
    const QString folder = kglobal.profileFolder(profileName);
    for (const QString &relative : profileFiles(folder)) {
        QFile file(folder + QLatin1Char('/') + relative);
        if (!file.open(QIODevice::ReadOnly)) {
            *why = QStringLiteral("%1 cannot be read (%2)").arg(relative, file.errorString());
            return false;
        }
        const QByteArray bytes = file.readAll();
        const QString stored = QLatin1Char('/') + profileName + QLatin1Char('/') + relative;
        QSqlQuery insert(db);
        if (!execBound(insert,
                       QStringLiteral("INSERT INTO Profiles_Content (id, FileName, Path, Content, "
                                      "FileSize) VALUES (?, ?, ?, ?, ?)"),
                       {id, stored, stored, qCompress(bytes, 9).toHex(), bytes.size()}, why))
            return false;
    }
    return true;
}

ArchiveStore storeProfileInArchive(const archived_profile_t &entry, const QString &profileName,
                                   QString *why, int *id)
{
    if (!isProfileFolderName(profileName) ||
        !QFileInfo(kglobal.profileFolder(profileName)).isDir()) {
        *why = QStringLiteral("the profile folder %1 does not exist")
                   .arg(kglobal.profileFolder(profileName));
        return ArchiveStore::Failed;
    }
    const QFileInfo archive(ProfilesArchive);
    if (!archive.exists())
        QDir().mkpath(archive.absolutePath());
    ArchiveSession session;
    QSqlDatabase &db = session.db();
    db.setDatabaseName(ProfilesArchive);
    // SQLite opens a folder as an empty database that no statement can use.
    if (archive.isDir()) {
        *why = QStringLiteral("%1 is a folder").arg(ProfilesArchive);
        return ArchiveStore::NotOpened;
    }
    if (!db.open()) {
        *why = db.lastError().text();
        return ArchiveStore::NotOpened;
    }
    if (!db.transaction()) {
        *why = db.lastError().text();
        return ArchiveStore::NotOpened;
    }
    QSqlQuery create(db);
    int stored = -1;
    const bool done =
        execBound(create,
                  QStringLiteral("CREATE TABLE IF NOT EXISTS Profiles (id integer primary key, "
                                 "ProfileName nchar, Comment nchar, CreateDate Date)"),
                  {}, why) &&
        execBound(create,
                  QStringLiteral("CREATE TABLE IF NOT EXISTS Profiles_Content (id integer, "
                                 "FileName nvarchar(256), Path nvarchar(256), Content "
                                 "varbinary(256000), FileSize int)"),
                  {}, why) &&
        (stored = entryId(db, entry, why)) >= 0 && storeFiles(db, stored, profileName, why) &&
        db.commit();
    if (!done) {
        if (why->isEmpty())
            *why = db.lastError().text();
        db.rollback();
        return ArchiveStore::Failed;
    }
    if (id)
        *id = stored;
    return ArchiveStore::Stored;
}
