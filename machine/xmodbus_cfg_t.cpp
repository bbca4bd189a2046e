#include <machine/xmodbus_cfg_t.h>

xmodbus_cfg_t xmodbus;
