#pragma once

#include <QByteArray>
#include <QString>

// One program text line: its line number (from 0 in a line list, from 1 in a subroutine file,
// -1 for a line without one), its N number (the N word written at its start, else the previous
// line's N number + 1) and its text. A line read from a file by the line list also keeps the
// bytes it was read from and its line end, so that a line saved unchanged is written as it was.
struct nc_line_t {
    enum LineEnd : quint8 { NoEnd, LF, CRLF, CR };

    int index = -1;
    int nNumber = 0;
    QString text;
    QByteArray source;     // null for a line not read from a file
    LineEnd end = NoEnd;   // of a line read from a file
};
