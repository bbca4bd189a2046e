#pragma once

#include <machine/device_var_t.h>

#include <QList>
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

// The first record of `device` in the core object's read-back list, null when it has none. The
// list may grow and move its records, so callers keep device numbers and look again.
inline device_var_array_t *findDeviceRecord(QList<device_var_array_t> &records, qint32 device)
{
    for (device_var_array_t &record : records)
        if (record.device == device)
            return &record;
    return nullptr;
}
