#pragma once

#include <QtGlobal>

// SoftPlcMachineBase: the virtual machine of one soft PLC program as the core object holds it.
// The PLC folder implements it over its engine; the core object makes one for each program
// record through the softPlcMachine entry of ZelHelperFactories and owns it with the record.
// The code belongs to the record: the machine only points into it. GUI thread.
class SoftPlcMachineBase
{
public:
    // The register the runtime writes the start parameter into (`eparam`).
    static constexpr int StartParameterRegister = 12;

    virtual ~SoftPlcMachineBase() = default;

    // The program: `length` bytes at `code`, which stay valid and in place while the machine
    // lives. The machine stands still until its next restart; the registers keep their values.
    virtual void setProgram(const unsigned char *code, int length) = 0;
    // Counter at the first instruction, both stacks empty, running; the registers keep theirs.
    virtual void restart() = 0;
    // Register n (0 to 87) := value.
    virtual void setRegister(int n, qint32 value) = 0;
    virtual bool isRunning() const = 0;
    // Clears the running flag: no slice runs until the next restart.
    virtual void stop() = 0;
    // One slice of at most 5000 instructions; its result (negative: the machine's error
    // codes, -100 a slice used up).
    virtual int runSlice() = 0;
};
