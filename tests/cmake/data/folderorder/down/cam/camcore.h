#pragma once

#include <nc/cprogram.h>
