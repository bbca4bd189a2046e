// A point of the core.
#include <QString>
#include <machine/zelcnc.h>
