/*
 * Without a core object, or with work status 0, only the event loop is ended.
 */
#include <app/quitapplication.h>

#include <machine/zelcnc.h>

#include <QCoreApplication>

void quitApplication()
{
    if (auto *cnc = dynamic_cast<ZelCNC *>(zelcnc)) {
        if (cnc->workStatus() != 0)
            cnc->playerStop();
    }
    QCoreApplication::quit();
}
