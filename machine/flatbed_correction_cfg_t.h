#pragma once

#include <nc/x3point.h>

#include <QList>

// flatbed_correction_cfg_t: the flat-bed correction's settings that its profile reader writes:
// the reference height, the switch and the measured points (machine units).
struct flatbed_correction_cfg_t {
    double reference_z = 0;
    bool enabled = false;
    QList<X3Point> points;
};
