#pragma once

#include <QString>

// Generators of large programs for the job benchmarks.

// A 3-axis surfacing program of `lines` lines: rows 25 mm long of G1 points `step` apart (50
// points at the default 0.5 mm, 500 at 0.05 mm, the depth between the 0.5 mm points followed
// in a straight line), a G2 or G3 half turn to the next row at each row's end, a comment every
// 100 lines. False when the file cannot be written.
bool writeSurfacingProgram(const QString &path, int lines, double step = 0.5);

// Hole programs of `lines` lines for the motion path: a bolt circle (six holes of radius 3 on a
// circle of radius 20, each one G3 full circle between rapids, the pattern moved on by 50 mm
// each time), or helical entries (a G1 to the start, one-turn G3 helices of radius 5 going
// down 1 mm a turn, a rapid back up, the next hole 20 mm on). False when the file cannot be
// written.
bool writeBoltCircleProgram(const QString &path, int lines);
bool writeHelixProgram(const QString &path, int lines);

// An arc chain of `lines` lines at F3000 in the XY plane, every move tangent to the one before:
// rows 100 mm long of S bends (quarter turns G3 then G2, or G2 then G3, of radii 0.5 to 1.5 mm)
// between short G1 lines (0.2 to 1.2 mm), each row closed by two quarter turns of radius 3 onto
// the next row 6 mm on. With `helical` the arcs of each bend step Z: the first lifts it from
// -1 by 0.1 to 0.5 mm, the next takes it back, and so on. False when the file cannot be
// written.
bool writeArcChainProgram(const QString &path, int lines, bool helical = false);

// A plasma nest of `lines` lines at F4000: small parts on a 60 mm grid, each reached by a
// rapid, rounded polygons (sides of 4 to 15 mm cut as two lines each, corners of R0.5 to 3)
// and five-pointed stars (tips of R0.5 to 1.5, inner corners of R1), every move tangent to
// the one before. False when the file cannot be written.
bool writePlasmaProgram(const QString &path, int lines);

// A macro program of about `lines` lines: counted loops closed by a backward GOTO and forward
// GOTOs over a skipped line. `executed` gets the number of lines the line loop runs.
bool writeMacroProgram(const QString &path, int lines, qint64 *executed);

// A core object for the benchmarks: G-variables in a table, the rest neutral.
class ZelCNCBase;
ZelCNCBase *benchCore();
// The same with every acceleration of the axes, jog and rapids set (1000 units/s^2), so that the
// interpreter plans and splits the moves as on a configured mill.
ZelCNCBase *benchMotionCore();
