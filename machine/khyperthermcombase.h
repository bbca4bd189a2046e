#pragma once

// KHyperthermComBase: what the core object asks of the plasma power-supply link. The process
// control implements it; the core object makes it through ZelHelperFactories and owns it. GUI
// thread.
class KHyperthermComBase
{
public:
    virtual ~KHyperthermComBase() = default;

    // Sends the next queued command or repeats the last one.
    virtual void hprCheck() = 0;
    // Text of the link; complete frames are parsed.
    virtual void messageHandler(char *text) = 0;
    virtual void testCutflowGasesOn() = 0;
    virtual void testCutflowGasesOff() = 0;
    virtual void testPreflowGasesOn() = 0;
    virtual void testPreflowGasesOff() = 0;
    virtual void getErrorCode() = 0;
    virtual void getStatusCode() = 0;
    virtual void getFirmwareVersion() = 0;
    // The cut process `index` to the power supply, at the start of a run.
    virtual void sendCutprocess(int index) { (void)index; }
};
