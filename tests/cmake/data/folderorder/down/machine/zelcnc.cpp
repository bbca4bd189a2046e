#include "zelcnc.h"
  #  include <nc/cprogram.h>
#include <core/kpoint.h>
// #include <app/zelmain.h>
