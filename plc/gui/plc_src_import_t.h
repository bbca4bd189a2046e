#pragma once

#include <QString>

// plc_src_import_t: one built-in PLC template: the file it is written to in "plc/hard/"
// (".plc" appended unless the name ends with ".h"), the title shown beside its tick box and the
// text written.
struct plc_src_import_t {
    QString fileName;
    QString title;
    QString source;
};
