#include <cam/gui/dialog.h>
#include <machine/zelcnc.h>
