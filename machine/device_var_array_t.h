#pragma once

#include <machine/device_var_t.h>

#include <QVector>

// device_var_array_t: the values one device (board or Modbus slave) has reported, one entry
// per variable number, and the number of reports taken in; the exception replies of a Modbus
// device and the bits of its last one.
struct device_var_array_t {
    qint32 device = 0;
    qint32 updates = 0;
    QVector<device_var_t> variables;
    quint32 exceptions = 0;
    quint32 lastException = 0;
};
