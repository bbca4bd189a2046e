/*
 * Forwards the core object's calls to a VMachine whose ports and variables go through the host
 * held beside it.
 */
#include "softplcmachine.h"

SoftPlcMachine::SoftPlcMachine(ZelCNC *core)
    : m_host(core), m_machine(&m_host)
{
}

void SoftPlcMachine::setProgram(const unsigned char *code, int length)
{
    m_machine.SetNewProgram(code, length);
    // A newly loaded program stays stopped until something starts it.
    m_machine.stop();
}

void SoftPlcMachine::restart()
{
    m_machine.vm_reset();
}

void SoftPlcMachine::setRegister(int n, qint32 value)
{
    // A register number outside the machine is ignored.
    if (n >= 0 && n < VMachine::RegisterCount)
        m_machine.setReg(n, value);
}

bool SoftPlcMachine::isRunning() const
{
    return m_machine.isRunning();
}

void SoftPlcMachine::stop()
{
    m_machine.stop();
}

int SoftPlcMachine::runSlice()
{
    return m_machine.Execute();
}

SoftPlcMachineBase *SoftPlcMachine::make(ZelCNC *core)
{
    return new SoftPlcMachine(core);
}
