#pragma once

// The critical compiler stop flag: one code from the block compilers (compiler thread) to the
// core object (GUI thread), 0 when clear. Codes: 1 arc with zero steps, 2 and 3 line start or
// end speed too high, 4 arc block too short, 5 line or arc of more steps than the block's 16-bit
// step count holds, 6 rapid without axes, 256 x axis + 7..10 rapid parameter faults, 11 a block
// without bytes refused by the block list. Atomic; any thread may call these.

enum : int {
    // A line or arc of more than MaxBlockSteps steps: sent with its count cut to 16 bits the
    // board would run another move, so the block goes out without motion and the job stops.
    StopTooManySteps = 5,
    MaxBlockSteps = 65535,
    // A block whose count byte is 0 (or that has no bytes) takes no room on the link and
    // never reaches the board, which would then be waited for without end.
    StopEmptyBlock = 11
};

// Stores the code.
void setCriticalCompilerStop(int code);
// The stored code.
int criticalCompilerStop();
// Stores 0.
void clearCriticalCompilerStop();
// The stored code, clearing it in the same step: a code set between a read and a clear is
// not lost. The core object's timer events use this.
int takeCriticalCompilerStop();
