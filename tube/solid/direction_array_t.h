#pragma once

// direction_array_t: one candidate of the dominant-direction search (findPrincipalDir): a unit
// direction and its weight, a length in the model's unit. A plain value.
struct direction_array_t {
    double dir[3] = {1.0, 0.0, 0.0};
    double weight = 0.0;
};
