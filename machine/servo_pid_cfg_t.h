#pragma once

#include <QtGlobal>

// servo_pid_cfg_t: the PID parameters of one slot of a servo channel of the main board, in
// the board's field order; all zero until the settings readers fill it. The core object holds
// 16 (`servo_pids`): entry j is the analogue slot (0) of channel j, entry 8 + j its
// pulse-direction slot (1). GUI thread.
struct servo_pid_cfg_t {
    int pid_enabled = 0;
    int pid_k = 0;
    int pid_k0 = 0;
    int pid_kp = 0;
    int pid_ki = 0;
    int pid_kd = 0;
    int pid_sum_max = 0;
    int pid_out_max = 0;
    // 1 an analogue channel (DAC), 0 a pulse-direction channel.
    int pid_analogue = 0;
    quint8 pid_enc_channel = 0;
    // Following error limit (steps) and servo-on delay.
    int pid_ferror = 0;
    int pid_servo_on = 0;
    int pid_dead_zone = 0;
    int reserved = 0;
};
