#pragma once

#include <QDateTime>
#include <QtGlobal>

// xhc_data_t: one event of the USB wireless pendant. The pendant thread makes it and queues it
// in `xhc_data` (machine/zelxhcbase.h); the GUI thread takes it, owns it from then on and
// deletes it.
struct xhc_data_t {
    // The key held, 0 when none.
    qint32 key = 0;
    // The axis selector switch: 17 X, 18 Y, 19 Z, 20 spindle speed, 21 C, 24 A, 25 B, 26 C,
    // 27 U, 28 V, 29 W; 0 and other codes no axis.
    qint32 axis = 0;
    // The wheel count (zel_xhc_t::wheel_count) at the latest report merged into the event.
    qint32 wheel = 0;
    QDateTime time;
};
