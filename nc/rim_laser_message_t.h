#pragma once

#include <QList>
#include <QString>

// One laser-marking text taken from a program line, with its position in RimLaserMessages and
// the marking format in force when it was read.
struct rim_laser_message_t {
    QString text;
    int messageIndex = 0;
    int format[4] = {0, 0, 0, 0};
};

// The marking texts of every program parsed in the process, by index; only grows. The job
// thread appends while the marking-device link reads the count; no lock.
extern QList<rim_laser_message_t> RimLaserMessages;
