#pragma once

#include <motion/autogas_pid_config_t.h>
#include <motion/autogas_pid_task_t.h>

#include <QList>
#include <QtGlobal>

// The PID channels of an external unit: the configurations (the core object's) and the tasks
// (the driver's own).
struct device_plc_data_t {
    static constexpr int Channels = 8;

    autogas_pid_config_t *pidConfig[Channels] = {};
    // Bit n: channel n has a configuration.
    quint16 pidConfigMask = 0;
    QList<autogas_pid_task_t> pidTasks[Channels];
};
