/*
 * Turns the virtual machine's port and variable accesses into calls on the core object. Port reads
 * work on a copy of the last board status, while GVarSet picks its target by number range and the
 * first matching test wins, so the order of the tests matters. A written stop also starts a timer
 * that runs the board stop later.
 */
#include "softplchost.h"

#include <core/zelcnc_hw_t.h>
#include <machine/zelcnc.h>

#include <QDebug>

SoftPlcHost::SoftPlcHost(ZelCNC *cnc, QObject *parent)
    : QObject(parent), m_cnc(cnc)
{
    // A second stop inside the 200 ms restarts the wait, so one slotProgramStop follows the last
    // of them.
    m_programStopTimer.setSingleShot(true);
    m_programStopTimer.setInterval(ProgramStopDelayMs);
    connect(&m_programStopTimer, &QTimer::timeout, this, [this] { m_cnc->slotProgramStop(); });
}

quint32 SoftPlcHost::inputWord(int index) const
{
    const zelcnc_hw_t status = m_cnc->lastBoardStatus();
    switch (index) {
    case 0: return status.inputs[0];
    case 1: return status.inputs[1];
    // inputs_hi splits into two words: 0x0000000500000003 gives 3 here and 5 for index 3.
    case 2: return quint32(status.inputs_hi);
    case 3: return quint32(status.inputs_hi >> 32);
    default: return 0;
    }
}

quint32 SoftPlcHost::outputWord(int index) const
{
    const zelcnc_hw_t status = m_cnc->lastBoardStatus();
    return index == 0 || index == 1 ? status.outputs[index] : 0;
}

void SoftPlcHost::switchOutput(int n, bool on)
{
    m_cnc->hwDirectBit(on, n);
}

int SoftPlcHost::GVarGet(unsigned n)
{
    if (n <= 15999)
        return m_cnc->getIVariable(int(n));
    if (n >= 17000 && n <= 18999)
        return m_cnc->getIVariablePLC(n);
    if (n >= DirectFirst && n <= DirectLast)
        return 0;
    qDebug() << "GVarGet Variable number not handled:" << n;
    return 0;
}

void SoftPlcHost::sendMailbox(unsigned n, int v)
{
    // Casting to quint32 first keeps negative values well defined: v = -2 travels as low word
    // 0xFFFE and high word 0xFFFF.
    unsigned short values[3] = {quint16(n & 0xFFFF), quint16(quint32(v) & 0xFFFF),
                                quint16(quint32(v) >> 16)};
    m_cnc->setZelSlaveVariables(2, 212, 7, values);
}

void SoftPlcHost::GVarSet(unsigned n, int v)
{
    if (n == StopJobVariable) {
        qDebug() << "SOFT-PLC:STOP PROGRAM:" << v;
        m_cnc->stopProgram(int(StopJobVariable));
        m_programStopTimer.start();
        return;
    }
    if (n == StartJobVariable) {
        qDebug() << "SOFT-PLC:START PROGRAM:" << v;
        m_cnc->playerPlay();
        return;
    }
    // Tested before the range up to 15999, which would otherwise take these numbers and skip the
    // mailbox.
    if (n >= 10050 && n <= 10200) {
        m_cnc->setVariable(int(n), v);
        sendMailbox(n, v);
        qDebug() << "//CNC_VAR HTRACKING" << n << v;
        return;
    }
    if (n <= 15999) {
        if (n == 7184)
            m_cnc->hwDirectPort32(v);
        m_cnc->setGVariable(int(n), double(v));
        m_cnc->markGVariableStore(int(n));
        return;
    }
    // Overlaps the next range and has to come first, since there the mailbox is not written.
    if (n >= 60010 && n <= 60039) {
        sendMailbox(n, v);
        qDebug() << "//CNC_VAR_EXTDATA modbus" << n << v;
        m_cnc->setGVariable(int(n), double(v));
        return;
    }
    if (n >= 60000 && n <= 64999) {
        m_cnc->setGVariable(int(n), double(v));
        return;
    }
    if (n >= 100000 && n <= 100099) {
        m_cnc->setGVariableExtended(n, v);
        return;
    }
    if (n >= MappingFirst && n <= MappingLast) {
        sendMailbox(n - MappingFirst, v);
        qDebug() << "//CNC_VAR_EXTDATA mapping" << (n - MappingFirst) << v;
        return;
    }
    if (n >= DirectFirst && n <= DirectFirst + 7) {
        m_cnc->hwDirectPWM(n - DirectFirst, v);
        return;
    }
    if (n >= DirectFirst + 0x10 && n <= DirectFirst + 0x17) {
        m_cnc->hwDirectDAC(n - DirectFirst - 0x10, v);
        return;
    }
    // The rest of the direct range, such as 0x1010008, is dropped without a log entry.
    if (n >= DirectFirst && n <= DirectLast)
        return;
    qDebug() << "GVarSet Variable number not handled:" << n;
}
