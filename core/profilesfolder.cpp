#include <core/fileutils.h>
#include <core/kglobal.h>
#include <core/profilesfolder.h>

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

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
    const QFileInfo root(kglobal.profilesRoot);
    if (root.exists() || root.isSymLink()) {
        if (root.isDir())
            return true;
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
    if (!copyDir(kglobal.factoryProfilesFolder, filled, false)) {
        qDebug() << "testProfilesFolder: the factory profiles could not be copied from"
                 << kglobal.factoryProfilesFolder;
        return false;
    }
    if (!QDir().rename(filled, kglobal.profilesRoot)) {
        qDebug() << "testProfilesFolder: cannot move the factory profiles to"
                 << kglobal.profilesRoot;
        return false;
    }
    return true;
}
