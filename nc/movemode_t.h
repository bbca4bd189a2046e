#pragma once

#include <cstdint>

// The move mode a CAM segment carries (KImport2D::getMode/setMode): a 32-bit number, 0 unless
// set.
typedef int32_t movemode_t;
