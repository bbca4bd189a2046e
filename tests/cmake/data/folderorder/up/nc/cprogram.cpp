#include "../motion/cinterpreter.h"
