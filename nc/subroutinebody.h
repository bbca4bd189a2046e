#pragma once

#include <nc/nc_line_t.h>

#include <QList>

// One known subroutine. Program bodies are lines of the program itself (`start` is the line
// index a call jumps to); static bodies come from the subroutine folder and keep their own
// lines (`start` is then the position of their O line in `lines`, 0 without one).
struct SubroutineBody {
    int start = 0;
    int id = 0;
    int pos = 0; // read position in `lines` while a static body runs
    QList<nc_line_t> lines;
    bool isStatic = false;
};

// The static bodies of the subroutine folder, shared by every parser of the process. Filled by
// the constructor of a parser while it is empty and only read afterwards; no lock.
extern QList<SubroutineBody> StaticSubroutines;
