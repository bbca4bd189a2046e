#pragma once

// calibration_hc_data_t: one point of a height-control calibration the board measured: the
// two heights of the extra Z axis (machine units) and the sensor value there.
struct calibration_hc_data_t {
    double z1 = 0.0;
    double z2 = 0.0;
    int value = 0;
};
