#include "zelreportbase.h"
