#pragma once

#include <QtGlobal>

// multidev_sensor_map_t: one input of an external unit mapped to a machine alarm, from a
// "multidev-sensors-mapping-%d" item. Held in ZelCNC's list; GUI thread.
struct multidev_sensor_map_t {
    qint32 unit = 0;   // unit index, 0-based ("dev")
    qint32 input = 0;  // input bit 0 to 63 of the unit's input word ("input")
    qint32 alarm = 0;  // the sensor bit handed to ZelCNC::changeSenError (the item's value)
    qint32 closed = 0; // the input level at which the alarm is clear ("closed")
    qint32 spare = 0;
    // Set when the record is built: the first status reports the input whatever it was.
    quint8 firstReport = 1;
};
