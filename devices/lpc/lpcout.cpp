/*
 * Holds the one shared instance of the log and its mutex.
 */
#include <devices/lpc/lpcout.h>

QStringList LPCout;
QMutex LPCmutex;
