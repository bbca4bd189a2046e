// The keys of the profile as the work screen hands them on: the profile archive's restore,
// store and reload, and the firmware update.
#include <machine/zelcnc.h>

#include <core/kglobal.h>
#include <core/kmessage.h>
#include <machine/zeldialogsbase.h>
#include <machine/zelguineighbours.h>

#include <QDebug>
#include <QPointer>

// The confirmation box of the reload: the message box style with cancel and OK, its size.
static const int ConfirmStyle = 0;
static const int ConfirmWidth = 500;
static const int ConfirmHeight = 300;

void ZelCNC::loadProfile()
{
    qDebug() << "ZelCNC::loadProfile()";
    kmessage(tr("The profile archive is not available: no profile was restored."), 1);
}

void ZelCNC::saveProfile()
{
    qDebug() << "ZelCNC::saveProfile()";
    kmessage(tr("The profile archive is not available: the profile was not stored."), 1);
}

void ZelCNC::updateKFirmware()
{
    qDebug() << "ZelCNC::updateKFirmware()";
    kmessage(tr("The firmware update is not available: the board's firmware was not changed."), 1);
}

void ZelCNC::reloadProfile()
{
    qDebug() << "ZelCNC::reloadProfile()";
    ZelDialogsBase *dialogs = zelGuiNeighbours().dialogs;
    if (!dialogs)
        return;
    const QString profile = kglobal.currentProfile;
    dialogs->askConfirmation(tr("Reload the profile \"%1\"?").arg(profile), ConfirmStyle,
                             ConfirmWidth, ConfirmHeight, [self = QPointer<ZelCNC>(this), profile] {
                                 if (!self)
                                     return;
                                 kglobal.pendingProfile = profile;
                                 emit self->signalChangeProfile();
                             });
}
