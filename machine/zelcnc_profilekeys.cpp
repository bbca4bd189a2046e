// The keys of the profile as the work screen hands them on: the profile archive's restore and
// store, the restart with another profile, and the firmware update.
#include <machine/zelcnc.h>

#include <core/kglobal.h>
#include <core/kmessage.h>
#include <core/profilearchive.h>
#include <machine/zeldialogsbase.h>
#include <machine/zelguineighbours.h>

#include <QDebug>
#include <QFileInfo>
#include <QPointer>
#include <QTimer>

// The wait between the restart dialog's OK and the rebuild, so that the dialog has closed.
static const int RestartDelayMs = 100;

// The operator's text for a name that cannot name a profile folder.
static QString notAFolderName(const QString &name)
{
    return ZelCNC::tr("\"%1\" is no profile name: a profile is one folder, named without \"/\" "
                      "or \"\\\", and not \".\" or \"..\".")
        .arg(name);
}

// `slot` of the core object, while it lives.
static std::function<void()> coreSlot(ZelCNC *cnc, void (ZelCNC::*slot)())
{
    return [self = QPointer<ZelCNC>(cnc), slot] {
        if (self)
            (self.data()->*slot)();
    };
}

void ZelCNC::loadProfile()
{
    qDebug() << "ZelCNC::loadProfile()";
    ZelDialogsBase *dialogs = zelGuiNeighbours().dialogs;
    if (loadProfilePopup || !dialogs)
        return;
    loadProfilePopup = dialogs->openProfileArcLoad(coreSlot(this, &ZelCNC::loadProfileConfirmed));
}

void ZelCNC::saveProfile()
{
    qDebug() << "ZelCNC::saveProfile()";
    ZelDialogsBase *dialogs = zelGuiNeighbours().dialogs;
    if (saveProfilePopup || !dialogs)
        return;
    saveProfilePopup = dialogs->openProfileArcSave(coreSlot(this, &ZelCNC::saveProfileConfirmed));
}

void ZelCNC::reloadProfile()
{
    qDebug() << "ZelCNC::reloadProfile()";
    ZelDialogsBase *dialogs = zelGuiNeighbours().dialogs;
    if (reloadProfilePopup || !dialogs)
        return;
    reloadProfilePopup = dialogs->openRestartBox(coreSlot(this, &ZelCNC::reloadProfileConfirmed));
}

void ZelCNC::saveProfileConfirmed()
{
    ZelDialogsBase *dialogs = zelGuiNeighbours().dialogs;
    KWidget *popup = saveProfilePopup;
    saveProfilePopup = nullptr;
    if (!dialogs || !popup)
        return;
    archived_profile_t entry = dialogs->profileArcSaveEntry(popup);
    entry.name = entry.name.simplified();
    if (!isProfileFolderName(entry.name)) {
        kmessage(tr("The profile was not stored in the archive: ") + notAFolderName(entry.name),
                 1);
        return;
    }
    QString why;
    int id = -1;
    switch (storeProfileInArchive(entry, kglobal.currentProfile, &why, &id)) {
    case ArchiveStore::Stored:
        qDebug() << "ZelCNC::saveProfileConfirmed(): ID=" << id;
        break;
    case ArchiveStore::NotOpened:
        qDebug() << "ZelCNC::saveProfileConfirmed():" << why;
        kmessage(tr("Error Open Profiles Archive Database:") + QLatin1Char(' ') + ProfilesArchive,
                 1);
        break;
    case ArchiveStore::Failed:
        qDebug() << "ZelCNC::saveProfileConfirmed():" << why;
        kmessage(tr("The profile was not stored in the archive: %1.").arg(why), 1);
        break;
    }
}

void ZelCNC::loadProfileConfirmed()
{
    ZelDialogsBase *dialogs = zelGuiNeighbours().dialogs;
    KWidget *popup = loadProfilePopup;
    loadProfilePopup = nullptr;
    if (!dialogs || !popup)
        return;
    const profile_arc_choice_t choice = dialogs->profileArcLoadChoice(popup);
    qDebug() << "ZelCNC:loadProfileConfirmed()" << choice.currentRow;
    // An empty list has neither a current row nor a selection: it is the missing row.
    if (choice.ids.isEmpty()) {
        kmessage(tr("Error while restore profile from Archive"), 1);
        return;
    }
    if (!choice.cellSelected) {
        kmessage(tr("Cannot restore, no profile selected"), 1);
        return;
    }
    if (choice.currentRow < 0 || choice.currentRow >= choice.ids.size()) {
        kmessage(tr("Error while restore profile from Archive"), 1);
        return;
    }
    const QString name = choice.name.simplified();
    if (name.isEmpty()) {
        kmessage(tr("Error to restore Profile: Profile Name is empty"), 1);
        return;
    }
    if (!isProfileFolderName(name)) {
        kmessage(tr("The profile was not restored: ") + notAFolderName(name), 1);
        return;
    }
    kglobal.pendingProfile = name;
    kglobal.archiveProfileId = choice.ids.at(choice.currentRow);
    emit signalRestoreProfile();
}

void ZelCNC::reloadProfileConfirmed()
{
    reloadProfilePopup = nullptr;
    QTimer::singleShot(RestartDelayMs, this, &ZelCNC::reloadProfileDelayed);
}

void ZelCNC::reloadProfileDelayed()
{
    const QString name = kglobal.pendingProfile;
    if (!name.isEmpty()) {
        QString refusal;
        if (!isProfileFolderName(name))
            refusal = notAFolderName(name);
        else if (!QFileInfo(kglobal.profileFolder(name)).isDir())
            refusal = tr("there is no profile \"%1\" in %2.").arg(name, kglobal.profilesRoot);
        if (!refusal.isEmpty()) {
            qDebug() << "ZelCNC::reloadProfileDelayed(): refused" << name;
            kglobal.pendingProfile.clear();
            kmessage(tr("The interface was not restarted: ") + refusal, 1);
            return;
        }
    }
    emit signalChangeProfile();
}

void ZelCNC::updateKFirmware()
{
    qDebug() << "ZelCNC::updateKFirmware()";
    // On EtherCAT the motion goes through the master program: its installation is the update.
    if (ecat_enabled) {
        updateCATFirmware();
        return;
    }
    kmessage(tr("The firmware update is not available: the board's firmware was not changed."), 1);
}
