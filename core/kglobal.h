#pragma once

#include <QString>

// kglobal_t: the process-wide record of the user's folders, the profile names, the archive entry
// chosen for restore, the link mode and the style file. One instance, `kglobal`, lives for the
// whole process; the GUI thread sets it at start-up, on profile choice and on profile change.
struct kglobal_t {
    // "profile" inside the user folder: the current-profile file, whose first line names the
    // profile loaded at start; recorded at start-up, written by the profile choice.
    QString userProfileFolder;
    // The active profile's folder name.
    QString currentProfile;
    // The profile chosen for a profile change or an archive restore; when not empty it becomes
    // the current profile on restore.
    QString pendingProfile;
    // The archive entry (Profiles.id) chosen for restore.
    qint32 archiveProfileId = 0;
    // "profiles" inside the user folder: every profile folder is this, "/" and the name.
    QString profilesRoot;
    // "report" inside the user folder: the job statistics.
    QString reportFolder;
    // "profiles" in the program's working directory: the factory profiles.
    QString factoryProfilesFolder;
    // The controller link mode given on the command line, -1 when none was given.
    qint32 linkMode = -1;
    // The profile's interface style file.
    QString styleFile = QStringLiteral("x.style");

    // The folder of the named profile.
    QString profileFolder(const QString &profileName) const
    {
        return profilesRoot + QLatin1Char('/') + profileName;
    }
};

extern kglobal_t kglobal;
