#include "cprogram.h"
#include "../core/kpoint.h"
#include <nc/missing.h>
