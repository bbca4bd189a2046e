#pragma once

#include <machine/softplcmachinebase.h>
#include <plc/engine/vmachine.h>
#include <plc/softplchost.h>

class ZelCNC;

// The machine of one soft PLC program: the engine's VMachine on a host of its own over the
// core object. The core object makes it through the softPlcMachine factory and owns it with
// the program's record; GUI thread.
class SoftPlcMachine : public SoftPlcMachineBase
{
public:
    explicit SoftPlcMachine(ZelCNC *core);

    void setProgram(const unsigned char *code, int length) override;
    void restart() override;
    void setRegister(int n, qint32 value) override;
    bool isRunning() const override;
    void stop() override;
    int runSlice() override;

    const VMachine &machine() const { return m_machine; }

    // The factory the application installs for the core object.
    static SoftPlcMachineBase *make(ZelCNC *core);

private:
    SoftPlcHost m_host;
    VMachine m_machine;
};
