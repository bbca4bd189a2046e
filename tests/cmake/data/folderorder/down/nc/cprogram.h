#pragma once

#include <core/kpoint.h>
