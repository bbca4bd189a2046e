#pragma once

// xmodbus_t: the direct Modbus access of the G-variables (5750 to 5764): the slave, the value
// a write sends and the G-variable a read fills. One global record, `xmodbus`; GUI thread.
struct xmodbus_t {
    int slave = 0;
    int value = 0; // sent as 16 bits
    int destination = 0;
};

extern xmodbus_t xmodbus;
