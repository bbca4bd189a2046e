#pragma once

#include <QString>

// define_record_t: one define of the pins header that the PLC builder keeps up to date from
// the machine configuration: its name and its value text.
struct define_record_t {
    QString name;
    QString value;
};
