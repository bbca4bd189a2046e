#include <machine/zelxhcbase.h>

QList<xhc_data_t *> xhc_data;
QMutex XHCMutex;
QStringList xhc_files;
