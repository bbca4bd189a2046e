#pragma once

#include <QByteArray>
#include <QString>

// soft_plc_record_t: one program waiting for the soft PLC: its 2,048 bytes of code and its
// name.
struct soft_plc_record_t {
    static constexpr int ProgramSize = 2048;
    QByteArray program;
    QString name;
};
