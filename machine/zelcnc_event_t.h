#pragma once

#include <QtGlobal>

// zelcnc_event_t: one input event the board watches, sent as its six bytes stand. Kinds 0 and
// 3 (motion and lubricant timers) carry a 32-bit timing word after the number; kind 2 (a
// trigger) and kind 4 (the emergency-stop input) carry four single bytes.
#pragma pack(push, 1)
struct zelcnc_event_t {
    quint8 kind = 0;
    quint8 number = 0;
    union {
        quint32 timing;
        struct {
            quint8 watch_code;
            quint8 watch_a;
            quint8 watch_b;
            quint8 watch_c;
        };
    };
    zelcnc_event_t() : timing(0) {}
};
#pragma pack(pop)
static_assert(sizeof(zelcnc_event_t) == 6, "an event is sent as six bytes");
