#include <core/kglobal.h>
#include <core/kmessage.h>
#include <core/profilearchive.h>

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QVariant>
#include <QtEndian>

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

// A profile name is one folder below the profiles root and nothing else.
static bool isProfileFolderName(const QString &name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
           !name.contains(QLatin1Char('/')) && !name.contains(QChar(0));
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
