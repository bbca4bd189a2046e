/*
 * Holds the single definitions of the wireless pendant's shared global data.
 */
#include <machine/zelxhcbase.h>
#include <machine/xhc_core_state_t.h>

QList<xhc_data_t *> xhc_data;
QMutex XHCMutex;
QStringList xhc_files;
xhc_core_state_t xhc_core_state;
