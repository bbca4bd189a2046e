#pragma once

// What several files of the measuring engine share. The library compiles in unity batches, so a
// constant two files need has its one home here.

// Markers, job extents and grid points are kept within this distance of the origin: the
// triangulation's rectangle is an int rectangle and its points and the grid scan are single
// precision.
constexpr double FarOut = 1e6;
