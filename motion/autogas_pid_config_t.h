#pragma once

#include <QtGlobal>

// The configuration of one PID channel of an external unit, 18 32-bit fields. The core object
// fills the named ones from the attributes of the profile item "multidev-pid-config-%d" of the
// configuration and owns the record; the unit's driver sends every field but the tenth.
struct autogas_pid_config_t {
    qint32 field1;
    qint32 field2;
    qint32 field3; // the configuration's number N
    qint32 K0;
    qint32 Ktask;
    qint32 Kp;
    qint32 Ki;
    qint32 Kd;
    qint32 Kh;
    qint32 field10;
    qint32 ctlMin;
    qint32 ctlMax;
    qint32 field13; // "sensMinSum"
    qint32 field14; // "sensMaxSum"
    qint32 sensK0;
    qint32 sensK1024;
    qint32 field17; // "sensRangeMin"
    qint32 field18; // "sensRangeMax"
};

static_assert(sizeof(autogas_pid_config_t) == 72, "autogas_pid_config_t is 18 fields");
