#pragma once

#include <plc/engine/vmachinehost.h>

#include <QObject>
#include <QTimer>

class ZelCNC;

// The soft PLC's machine tool: the virtual machine's ports read the core object's last board
// status record and switch the board's direct outputs, its variables map onto the G-variables,
// the board's variable mailbox and a few actions of the core object (stop and start the job,
// PWM and DAC channels).
class SoftPlcHost : public QObject, public VMachineHost
{
    Q_OBJECT

public:
    // Variable numbers with a meaning of their own.
    enum : unsigned {
        StopJobVariable = 0xFFFFFF,
        StartJobVariable = 0xFFFFFE,
        MappingFirst = 0x1000000,
        MappingLast = 0x1007FFF,
        DirectFirst = 0x1010000, // PWM 0x1010000-07, DAC 0x1010010-17, the rest to 0x10100FF
        DirectLast = 0x10100FF,
    };
    // The stop's board stop follows this long after the stop itself.
    static constexpr int ProgramStopDelayMs = 200;

    explicit SoftPlcHost(ZelCNC *cnc, QObject *parent = nullptr);

    quint32 inputWord(int index) const override;
    quint32 outputWord(int index) const override;
    void switchOutput(int n, bool on) override;
    int GVarGet(unsigned n) override;
    void GVarSet(unsigned n, int v) override;

    // Runs the core object's slotProgramStop once after a stop written by a program.
    QTimer *programStopTimer() { return &m_programStopTimer; }

private:
    // Board variables 212 to 214 of the main board: code, low and high word of the value.
    void sendMailbox(unsigned n, int v);

    ZelCNC *m_cnc;
    QTimer m_programStopTimer;
};
