// The board's firmware key as the work screen hands it on (Shift+Y).
#include <machine/zelcnc.h>

#include <core/kmessage.h>

#include <QDebug>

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
