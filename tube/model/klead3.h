#pragma once

#include <core/zelxpoint.h>

// KLead3: the points of a lead on a round tube, kept by the round-tube lead writers. All zero
// when made. A plain value.
struct KLead3 {
    ZelXPoint points[5];
};
