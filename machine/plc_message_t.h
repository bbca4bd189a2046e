#pragma once

#include <QString>

// plc_message_t: one message the board's PLC can show by its number, from a "cnc-log-message"
// item. Held by value in the core object's list; GUI thread.
struct plc_message_t {
    int id = 0;
    QString text;
};
