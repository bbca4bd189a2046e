#pragma once

#include <QString>

// PlcSourceLine: where a line the PLC compiler gets comes from once includes and defines are
// expanded: the file it stands in and its line there, counted from 1.
struct PlcSourceLine {
    QString file;
    int line = 0;
};
