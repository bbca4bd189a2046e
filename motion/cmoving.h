#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

// CMoving: the coordinator of the motion core. The streaming device reports the board's link
// and run events to it on the GUI thread. For now it only keeps the state those events give
// and remembers each event in order, so that the streaming side can be driven and checked on
// its own.
struct cmd2core_t;

class CMoving
{
public:
    // The coordinator state reported to the core object.
    enum : quint8 { StateIdle = 0, StateConfigure = 1, StateRunning = 4 };

    void DeviceUpEvent();
    void DeviceDownEventReal();
    void ControllerStarted();
    void PrivodOff();
    void ProcessStop(int reason);
    // Takes a core command of the core object over. Nothing acts on core commands yet: the
    // record is deleted.
    void DoCmd(cmd2core_t *c);

    // The events in order, named as the operations are; ProcessStop with its reason in
    // parentheses ("ProcessStop(14)").
    QStringList events;
    quint8 coreState = StateIdle;

private:
    void record(const QString &event) { events << event; }
};

// The coordinator of the process; null while there is none.
extern CMoving *Moving;
