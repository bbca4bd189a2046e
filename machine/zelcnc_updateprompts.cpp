// The update buttons of the operator screens: each asks in a box with cancel and OK and runs
// its update only on OK; the small updates that belong only to these buttons.
#include <machine/zelcnc.h>
#include <machine/zelguineighbours.h>
#include <machine/zeldialogsbase.h>

#include <QDebug>
#include <QPointer>

// The prompt texts are the maker's own and are not translated: service staff read them in
// this form whatever the interface language.
void ZelCNC::askUpdateKFirmware()
{
    confirmThen(QStringLiteral("Update the FIRMWARE. Are you sure?"), &ZelCNC::updateKFirmware,
                600, 150);
}

void ZelCNC::askUpdateSoftware()
{
    // The fetched "lastbuild" file leads on to the program's download only with the flag set.
    updateSoftwareRequest = 1;
    confirmThen(QStringLiteral("Update the CNC control SOFTWARE. Are you sure?"),
                &ZelCNC::doDownloadLastbuildFile, 600, 150);
}

void ZelCNC::askUpdateSoftwareOffline()
{
    ZelDialogsBase *dialogs = zelGuiNeighbours().dialogs;
    if (!dialogs)
        return;
    QPointer<ZelCNC> self(this);
    dialogs->showOfflineUpdateBox(
        QStringLiteral("Update the CNC control SOFTWARE.\nInsert USB drive with update."), 600,
        200, [self] {
            if (self)
                self->doUpdateSoftwareOffline();
        });
}

void ZelCNC::askUpdateProfile()
{
    confirmThen(QStringLiteral("Update the PROFILE. Are you sure?"), &ZelCNC::doUpdateProfile,
                600, 150);
}

void ZelCNC::askUpdateBoardName()
{
    confirmThen(QStringLiteral("Initialize the board Name.\n(This may be needed in case the "
                               "board does not respond).\nAre you sure?"),
                &ZelCNC::doUpdateBoardName, 600, 250);
}

void ZelCNC::doUpdateProfile()
{
    // Created when missing, and the main document is flagged for its writer.
    addItem(QStringLiteral("cnc-gvariable-8949"), getFVariable(8949));
}

void ZelCNC::doUpdateBoardName()
{
    const int model = boardModelCode(boardModelNumber);
    if (model == 0) {
        qDebug() << "ZelCNC::doUpdateBoardName: no board for selector" << boardModelNumber;
        return;
    }
    sendKFirmwareModel(model);
}

void ZelCNC::doUpdateSoftwareOffline()
{
    // The box only tells the operator what to do; the update itself starts from the drive.
}
