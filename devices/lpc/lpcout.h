#pragma once

#include <QMutex>
#include <QStringList>

// The flasher log: short progress and error texts for the operator, appended whole by the
// flasher's worker and taken out one by one by the page that shows them, both under LPCmutex.
extern QStringList LPCout;
extern QMutex LPCmutex;
