#pragma once

#include <QString>

// plc_define_t: one "#define" met while a PLC program is built: the name, replaced as plain
// text by the value in the program's lines.
struct plc_define_t {
    QString name;
    QString value;
    // The file the directive stands in.
    QString file;
};
