#pragma once

#include <core/zelxpoint.h>

#include <QMutex>
#include <QObject>
#include <QtGlobal>
#include <atomic>

// DevDrive: the position feedback of the main board. One exists per core object, which makes
// it (without parent) in its constructor, points `devdrive` at it and deletes it in its
// destructor. The board's position and acknowledge packets are decoded into it on the GUI
// thread; until that decoding is built, whoever decodes positions (tests) sets the positions
// and the board state here.
//
// Threads: the interpreter thread reads the work position (wposition2), restarts and reads the
// start clock and writes the run kind while the GUI thread updates the positions and restarts
// the clock; the configuration writer reads the machine position on its own thread. The two
// positions are copied and updated under one mutex; the run kind, the board state and the
// clock's start are single atomic values.
//
// Positions: axes x y z a b c u v w, machine units, rotary axes in radians; w stays 0.
class DevDrive : public QObject
{
    Q_OBJECT

public:
    explicit DevDrive(QObject *parent = nullptr);

    // Board position plus work offset, extra offset and tool offset.
    ZelXPoint machinePosition() const;
    // Stores a decoded machine position; when it differs from the last one, asks the core
    // object for a delayed save of the position data (2000 ms). GUI thread.
    void setMachinePosition(const ZelXPoint &position);
    // The position in the board's own coordinates (machine position minus the offsets); on a
    // lathe in diameter mode X holds the diameter. GUI thread.
    void setWorkPosition(const ZelXPoint &position);
    // A copy of the work position; on a lathe in diameter mode X is halved (the radius, the
    // board's own value). Any thread.
    ZelXPoint wposition2() const;
    // The board state code of the last position packet. GUI thread.
    void setBoardState(int state);

    // Restarts the start clock: the start watchdog of a job that the board has not begun yet.
    // Any thread.
    void refreshStartTime();
    // Milliseconds since the start clock was last restarted (monotonic). Any thread.
    qint64 startElapsed() const;

    // Kind of run in progress: 0 none yet, 1 a single step or a short run, 2 a job run. Written
    // by the interpreter when it begins such a run and never reset.
    std::atomic<int> runKind{0};

public slots:
    // The board state code: 8 until a packet reports one, 3 when the board waits.
    int code() const;

private:
    mutable QMutex m_positionLock;
    ZelXPoint m_machinePosition;
    ZelXPoint m_workPosition;
    std::atomic<int> m_boardState{8};
    // The clock's start on the monotonic clock, ms.
    std::atomic<qint64> m_startMs{0};
};

// The position feedback of the core object, or null while none exists.
extern DevDrive *devdrive;
