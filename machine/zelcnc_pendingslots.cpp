// Operator commands of the screen buttons whose work comes with its own capability: each
// writes a debug line and records its name until that capability replaces it.
#include <machine/zelcnc.h>

#include <QDebug>

#define ZEL_PENDING_SLOT(slot)                                                                     \
    void ZelCNC::slot()                                                                            \
    {                                                                                              \
        qDebug() << "ZelCNC::" #slot ": not available yet";                                        \
        pendingSlotCalls << QStringLiteral(#slot);                                                 \
    }

// The update questions of the updates.
ZEL_PENDING_SLOT(askUpdateKFirmware)
ZEL_PENDING_SLOT(askUpdateSoftware)
ZEL_PENDING_SLOT(askUpdateSoftwareOffline)
ZEL_PENDING_SLOT(askUpdateProfile)
ZEL_PENDING_SLOT(askUpdateBoardName)

#undef ZEL_PENDING_SLOT
