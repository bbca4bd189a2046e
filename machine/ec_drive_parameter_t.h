#pragma once

#include <QVector>
#include <QtGlobal>

// ec_drive_parameter_t: one object value to be written into an EtherCAT servo drive.
struct ec_drive_parameter_t {
    // Position 0..7 of the drive in the master's list.
    int param_drive = 0;
    // The drive's object (index and sub-index); its low 24 bits are sent.
    int param_object = 0;
    // Size of the value in bytes; its low 8 bits are sent.
    int param_size = 0;
    qint32 param_value = 0;
};

// The drive parameters the EtherCAT servo parameter page loads from and saves to
// "ec_servo_parameters.dat"; the core object sends them. GUI thread.
extern QVector<ec_drive_parameter_t> ECServoParameters;
