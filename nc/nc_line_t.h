#pragma once

#include <QString>

// One program text line: its line number (from 0 in a line list, from 1 in a subroutine file,
// -1 for a line without one), its N number (the N word written at its start, else the previous
// line's N number + 1) and its text.
struct nc_line_t {
    int index = -1;
    int nNumber = 0;
    QString text;
};
