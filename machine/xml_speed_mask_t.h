#pragma once

// xml_speed_mask_t: one speed group of the G-variables: its first G-variable and the axes
// (bit i) whose value the profile set explicitly.
struct xml_speed_mask_t {
    int base = 0;
    int mask = 0;
};
