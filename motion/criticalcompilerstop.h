#pragma once

// The critical compiler stop flag: one code from the block compilers (compiler thread) to the
// core object (GUI thread), 0 when clear. Codes: 1 arc with zero steps, 2 and 3 line start or
// end speed too high, 4 arc block too short, 6 rapid without axes, 256 x axis + 7..10 rapid
// parameter faults. Atomic; any thread may call these.

// Stores the code.
void setCriticalCompilerStop(int code);
// The stored code.
int criticalCompilerStop();
// Stores 0.
void clearCriticalCompilerStop();
// The stored code, clearing it in the same step: a code set between a read and a clear is
// not lost. The core object's timer events use this.
int takeCriticalCompilerStop();
