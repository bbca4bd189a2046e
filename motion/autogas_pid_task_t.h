#pragma once

#include <QtGlobal>

// One PID task of an external unit's channel.
struct autogas_pid_task_t {
    double setValue = 0.0; // sent as setValue x 4096, rounded, in 16 bits
    qint32 riseTime = 0;   // sent in 16 bits
    quint8 selector = 0;   // the number in the name of the task's "multidev-pid-task-" item
    quint8 channel = 0;    // 0 to 7
    qint32 id = 0;         // the task's key within its channel; sent as one byte
    qint32 device = 0;     // the external unit's number, from 1 (the core object's task list)
};
