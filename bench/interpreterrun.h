#pragma once

#include <QString>

// One run of the interpreter over a parsed program, its nodes taken off ToCompiler by a
// consumer thread as soon as they come, as a compiler that never waits.
struct InterpreterRunFigures {
    qint64 records = 0;           // job records
    qint64 nodes = 0;             // command nodes taken off ToCompiler
    qint64 moveNodes = 0;         // line, arc and raster line nodes
    double motionSeconds = 0;     // sum of the move times of the nodes
    double wallSeconds = 0;       // interpreter start to its end
    double plannerCpuSeconds = 0; // CPU time of the process less the consumer thread's
    bool finished = false;
};

// Writes the surfacing program of `lines` lines with points `step` apart, parses it in the
// motion benchmark's surroundings and runs the interpreter over it, its pacing on or off.
InterpreterRunFigures runInterpreterOnSurfacing(int lines, double step, bool pacing);
