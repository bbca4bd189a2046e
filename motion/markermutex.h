#pragma once

#include <QMutex>

// Guards the status queues of the external units' drivers, which the GUI thread's packet
// dispatch fills and the core object's drain empties.
extern QMutex MarkerMutex;
