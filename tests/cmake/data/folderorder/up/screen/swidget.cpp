#include <machine/zelcnc.h>
#include <measure/macrogen/macrofilewriter.h>
