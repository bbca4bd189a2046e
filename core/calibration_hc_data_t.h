#pragma once

// calibration_hc_data_t: one point of a height-control calibration: the head height z1 and a
// second height z2 the controller reports with it (profile length unit), and the sensor value
// hc there. The calibration file keeps z1 and hc only.
struct calibration_hc_data_t {
    double z1 = 0.0;
    double z2 = 0.0;
    int hc = 0;
};
