#pragma once

#include <QtGlobal>

// device_var_t: one value a board reported for one of its variables.
struct device_var_t {
    qint32 number = 0;
    double value = 0;
};
