#include <machine/xmodbus_t.h>

xmodbus_t xmodbus;
