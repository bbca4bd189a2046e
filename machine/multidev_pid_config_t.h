#pragma once

#include <motion/autogas_pid_config_t.h>

#include <QString>

// multidev_pid_config_t: the PID configuration of an external unit's channel as a
// "multidev-pid-config-" item gives it: the record the unit's driver sends, and the PID name
// that the external-unit set-up matches against the units' channels. Owned by the core
// object, which never moves an entry once made (the drivers keep a pointer to `config`).
struct multidev_pid_config_t {
    autogas_pid_config_t config{};
    QString pidname;
};
