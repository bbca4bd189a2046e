#pragma once

#include <QString>

// ht_command_t: one command of the plasma power-supply link: the protocol's command number
// (0 hello, 95 the cut process ...) and the text as it goes on the wire, brackets and
// checksum included (a custom text as the caller gave it). The link owns the commands it
// queues and the one it sent last.
struct ht_command_t {
    int code = 0;
    QString text;
};
