#pragma once

// What the files of the 2D and 3D views share: the board variables they read, and how long the
// GUI thread tries a job's lock.

// The current tool.
constexpr int GVarTool = 5400;
// Whether the mouse may jog the machine (1).
constexpr int GVarMouseJog = 7085;
// The radius a tube program's turn angle is unrolled with, drawn flat.
constexpr int GVarUnfoldRadius = 7540;
// The longest try of a job's mutex for its counts, records and lists (ms): a busy job is asked
// again on the next tick, so the GUI thread never waits on it.
constexpr int JobTryLockMs = 10;
// A job's load or parse progress from which it counts as done (its progress is a fraction).
constexpr double Complete = 0.999;
