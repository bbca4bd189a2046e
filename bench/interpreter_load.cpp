// Runs the interpreter over a generated surfacing program and prints what it planned per
// wall-clock second, for /usr/bin/time -v:
//   interpreter_load [lines] [step] [paced|unpaced]
#include "interpreterrun.h"

#include <QCoreApplication>
#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int lines = argc > 1 ? std::atoi(argv[1]) : 1000000;
    const double step = argc > 2 ? std::atof(argv[2]) : 0.5;
    // Only the exact word "unpaced" turns pacing off; a missing or misspelt third argument leaves
    // it on.
    const bool pacing = !(argc > 3 && std::strcmp(argv[3], "unpaced") == 0);
    const InterpreterRunFigures f = runInterpreterOnSurfacing(lines, step, pacing);
    // Also keeps the rates below from dividing by a zero wall time. A program that could not be
    // written ends up here too, since its figures come back with finished still false.
    if (!f.finished || f.wallSeconds <= 0.0) {
        std::fprintf(stderr, "the run did not finish\n");
        return 1;
    }
    std::printf("lines %d step %.3f %s\n", lines, step, pacing ? "paced" : "unpaced");
    std::printf("records %lld nodes %lld move nodes %lld\n", static_cast<long long>(f.records),
                static_cast<long long>(f.nodes), static_cast<long long>(f.moveNodes));
    std::printf("wall %.3f s  nodes/s %.0f  records/s %.0f\n", f.wallSeconds,
                f.nodes / f.wallSeconds, f.records / f.wallSeconds);
    std::printf("planned motion %.1f s  motion s per wall s %.1f\n", f.motionSeconds,
                f.motionSeconds / f.wallSeconds);
    // The factor 1e6 turns seconds into microseconds: 2 s of planner CPU over 1,000,000 records
    // prints 2.00 us.
    std::printf("planner CPU %.3f s  per record %.2f us\n", f.plannerCpuSeconds,
                1e6 * f.plannerCpuSeconds / f.records);
    return 0;
}
