#pragma once

#include <motion/autogas_pid_task_t.h>

#include <QList>

// pid_channel_cfg: one PID channel of the main board's PLC, in the board's field order. The
// core object holds eight (`pid_channels`). GUI thread.
struct pid_channel_cfg {
    int pid_configured = 0;
    int pid_channel = 0;
    int pid_id = 0;
    int k0 = 0;
    int k_task = 0;
    int kp = 0;
    int ki = 0;
    int kd = 0;
    int kh = 0;
    int reserved = 0;
    int ctl_min = 0;
    int ctl_max = 0;
    int range1_min = 0;
    int range1_max = 0;
    int sens_k0 = 0;
    int sens_k1024 = 0;
    int range2_min = 0;
    int range2_max = 0;
    QList<autogas_pid_task_t> tasks;
};
