#pragma once

#include <QtGlobal>

// What a PLC virtual machine reaches of the machine tool: the board's input and output words of
// the last status record, the direct output switch and the numbered variables. The soft PLC's
// host implements it over the core object; tests hand in a recording one.
class VMachineHost
{
public:
    virtual ~VMachineHost() = default;

    // Input word 0 to 3 (input bits 32*index to 32*index + 31) of the last status record.
    virtual quint32 inputWord(int index) const = 0;
    // Output word 0 or 1 (output bits 32*index to 32*index + 31) of the last status record.
    virtual quint32 outputWord(int index) const = 0;
    // Switches board output n on or off.
    virtual void switchOutput(int n, bool on) = 0;

    // Variable n as the PLC reads it (OP_VARGET).
    virtual int GVarGet(unsigned n) = 0;
    // Variable n written by the PLC (OP_VARSET).
    virtual void GVarSet(unsigned n, int v) = 0;
};
