#pragma once

class CCutprocessData;

// KHyperthermComBase: what the core object and the run control ask of the plasma power-supply
// link. The process control implements it (KHyperthermCom); the core object makes it through
// ZelHelperFactories and owns it. Every request only queues a command: the core object's
// 128 ms tick sends at most one. GUI thread.
class KHyperthermComBase
{
public:
    virtual ~KHyperthermComBase() = default;

    // Sends the next queued command or repeats the last one; one call per tick.
    virtual void hprCheck() = 0;
    // One received chunk, a NUL-terminated byte string; complete frames are parsed.
    virtual void messageHandler(char *text) = 0;
    virtual void testCutflowGasesOn() = 0;
    virtual void testCutflowGasesOff() = 0;
    virtual void testPreflowGasesOn() = 0;
    virtual void testPreflowGasesOff() = 0;
    virtual void getErrorCode() = 0;
    virtual void getStatusCode() = 0;
    virtual void getFirmwareVersion() = 0;
    // Queues the cut process of `record` (current, corner reduction, gases, flows).
    virtual void sendCutprocess(const CCutprocessData &record) { (void)record; }
    // Queues the process current, G-variable 7156.
    virtual void sendProcessCurrent() {}
};
