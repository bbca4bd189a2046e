#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <atomic>

// The USB wireless pendant's shared record: what the pendant thread decodes from the pendant's
// reports and what the GUI thread shows on its display. One static instance, `xhc`, that
// outlives the pendant thread and keeps its last values. The single values are atomics (each
// read and written whole, no reader relies on two of them coming from one report); the two
// text lists are read and written only under XHCMutex (machine/zelxhcbase.h).
struct zel_xhc_t {
    // Work and machine positions of X, Y, Z, A (units); the position feedback, GUI thread.
    std::atomic<double> work_pos[4] = {};
    std::atomic<double> machine_pos[4] = {};
    // Feed override (percent, G-variable 7072), path feed (units/min), spindle override
    // (percent, G-variable 7073) and spindle speed (rpm); the position feedback, GUI thread.
    std::atomic<double> feed_override{0.0};
    std::atomic<double> feed{0.0};
    std::atomic<double> spindle_override{0.0};
    std::atomic<double> spindle_speed{0.0};
    // Travel of one wheel count (units): step_mul times the single-precision 0.001.
    std::atomic<double> step_size{0.0};
    // Sum of the wheel's signed deltas since the pendant thread started.
    std::atomic<qint32> wheel_count{0};
    // Step multiplier 1, 10, 100 or 1000; 0 for any other step switch position. The pendant
    // thread and the GUI's multiplier actions write it.
    std::atomic<qint32> step_mul{1};
    // Axis selector: 0x11 X, 0x12 Y, 0x13 Z, 0x18 A, 0x19 B, 0x1A C, 0x14 and 0x15 two further
    // positions, 0 none.
    std::atomic<qint32> axis_code{0};
    // The key held, 0 when none.
    std::atomic<quint8> key_code{0};
    // The last USB scan's lines and the pendant thread's status messages (under XHCMutex).
    QStringList device_list;
    QStringList messages;
    // While set (the pendant settings page), events are logged in `messages`, not queued.
    std::atomic<bool> test_mode{false};
    // The USB product identifier of the pendant found, 0 before the first scan.
    std::atomic<qint32> product_id{0};
    // Text display refreshes since the last one sent.
    std::atomic<qint32> refresh_count{0};
    // The stand-alone menu's display page (0 the machine status); GUI thread.
    std::atomic<int> page{0};
};

// The four lines for the pendant's text display and the four last compared (under XHCMutex).
extern QString XHCLines[4];
extern QString XHCLinesPrev[4];

extern zel_xhc_t xhc;
