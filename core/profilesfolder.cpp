#include <core/fileutils.h>
#include <core/kglobal.h>
#include <core/profilesfolder.h>

#include <QDebug>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>

// The factory profiles built into the program, and the shapes of the library they name.
static const QString BuiltInProfiles = QStringLiteral(":/profiles");
static const QString BuiltInShapes = QStringLiteral(":/library/shapes");

// Copies of built-in files carry the resources' read-only permissions: the operator's profiles
// must be writable by their owner.
static bool makeWritable(const QString &root)
{
    bool all = true;
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile entry(path);
        if (!entry.setPermissions(entry.permissions() | QFile::WriteOwner | QFile::WriteUser))
            all = false;
    }
    return all;
}

// The factory profiles' job folder: the job chooser and the CAD/CAM dialogs open there, so it
// is there before the first job is written into it.
static void makeJobFolder(const QString &userFolder)
{
    const QString jobs = userFolder + QStringLiteral("/dnc");
    if (!QFileInfo(jobs).isDir() && !QDir().mkpath(jobs))
        qDebug() << "testProfilesFolder: the job folder cannot be made:" << jobs;
}

static const QString ConfigFile = QStringLiteral("cnc-config.xml");

// The shapes only with the first profiles: a shape the operator removed stays removed.
static void copyLibraryShapes(const QString &userFolder)
{
    const QString shapes = userFolder + QStringLiteral("/lib/shapes");
    if (QFileInfo(BuiltInShapes).isDir() && !QFileInfo::exists(shapes) &&
        (!copyDir(BuiltInShapes, shapes, false) || !makeWritable(shapes)))
        qDebug() << "testProfilesFolder: the library shapes could not be copied to" << shapes;
}

static bool holdsAProfile(const QString &root)
{
    const QStringList names = QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &name : names) {
        if (QFileInfo::exists(root + QLatin1Char('/') + name + QLatin1Char('/') + ConfigFile))
            return true;
    }
    return false;
}

// A profile folder without its configuration is no profile: the program would start on a blank
// window. Such a folder (made by hand before the first start, say, to drop a ROM image into its
// "plc.data") is completed from the factory profile of its name; files already in it stay.
// While the root holds no profile at all this is still the first start, and every factory
// profile comes in; after that, factory profiles the operator removed stay removed.
static void fillIncompleteProfiles(const QString &userFolder, const QString &source, bool builtIn)
{
    const bool firstStart = !holdsAProfile(kglobal.profilesRoot);
    if (firstStart)
        copyLibraryShapes(userFolder);
    const QStringList names = QDir(source).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &name : names) {
        const QString user = kglobal.profilesRoot + QLatin1Char('/') + name;
        if ((!firstStart && !QFileInfo(user).isDir()) ||
            QFileInfo::exists(user + QLatin1Char('/') + ConfigFile) ||
            !QFileInfo::exists(source + QLatin1Char('/') + name + QLatin1Char('/') + ConfigFile))
            continue;
        qDebug() << "testProfilesFolder: completing the profile" << user << "from" << source;
        if (!copyDir(source + QLatin1Char('/') + name, user, false) ||
            (builtIn && !makeWritable(user)))
            qDebug() << "testProfilesFolder: the profile could not be completed:" << user;
    }
}

bool testProfilesFolder(bool factoryDefaults)
{
    if (factoryDefaults)
        qDebug() << "LOAD FACTORY DEFAULTS!";

    const QString userFolder = QDir::homePath() + QStringLiteral("/zelCNC");
    kglobal.factoryProfilesFolder = QDir::current().absoluteFilePath(QStringLiteral("profiles"));
    kglobal.profilesRoot = userFolder + QStringLiteral("/profiles");
    kglobal.reportFolder = userFolder + QStringLiteral("/report");
    kglobal.userProfileFolder = userFolder + QStringLiteral("/profile");

    if (!QFileInfo(userFolder).isDir() && !QDir().mkpath(userFolder)) {
        qDebug() << "Folder doesn't exists and cannot be created:" << userFolder;
        return false;
    }
    const bool builtIn = !QFileInfo(kglobal.factoryProfilesFolder).isDir();
    const QString source = builtIn ? BuiltInProfiles : kglobal.factoryProfilesFolder;
    const QFileInfo root(kglobal.profilesRoot);
    if (root.exists() || root.isSymLink()) {
        if (root.isDir()) {
            fillIncompleteProfiles(userFolder, source, builtIn);
            makeJobFolder(userFolder);
            return true;
        }
        qDebug() << "testProfilesFolder: not a folder:" << kglobal.profilesRoot;
        return false;
    }

    qDebug() << "DOES NOT exists: HOME-PATH:" << userFolder;
    QTemporaryDir fill(userFolder + QStringLiteral("/.profiles-XXXXXX"));
    if (!fill.isValid()) {
        qDebug() << "Folder doesn't exists and cannot be created:" << fill.path();
        return false;
    }
    // Same last component as the factory folder, so the copy merges into it.
    const QString filled = fill.path() + QStringLiteral("/profiles");
    if (!copyDir(source, filled, false) || (builtIn && !makeWritable(filled))) {
        qDebug() << "testProfilesFolder: the factory profiles could not be copied from" << source;
        return false;
    }
    if (!QDir().rename(filled, kglobal.profilesRoot)) {
        qDebug() << "testProfilesFolder: cannot move the factory profiles to"
                 << kglobal.profilesRoot;
        return false;
    }
    copyLibraryShapes(userFolder);
    makeJobFolder(userFolder);
    return true;
}

QString readCurrentProfileName()
{
    QFile file(kglobal.userProfileFolder);
    if (!file.exists() || !file.open(QIODevice::ReadOnly | QIODevice::Text))
        return QString();
    // readLine keeps one byte of its limit for a closing zero: 250 reads the 249 bytes.
    return QString::fromUtf8(file.readLine(250)).simplified();
}

bool writeCurrentProfileName(const QString &name)
{
    QSaveFile file(kglobal.userProfileFolder);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        return false;
    file.write(name.toUtf8() + '\n');
    return file.commit();
}
