#pragma once

#include <core/zelxpoint.h>

#include <QMutex>
#include <QObject>
#include <QtGlobal>
#include <atomic>
#include <cstdint>

struct board_status_t;

// DevDrive: the position feedback of the main board. One exists per core object, which makes
// it (without parent) in its constructor, points `devdrive` at it and deletes it in its
// destructor. The core object hands every status packet ('6', '9') to positionData and every
// acknowledge ('C') to cmdData on the GUI thread; they turn the packets into step counts,
// machine and work positions, speeds, the board state and the read and work command numbers,
// and drive the core object's run state when a job ends or fails to start.
//
// Threads: the interpreter thread reads the work position (wposition2), restarts and reads the
// start clock and writes the run kind while the GUI thread updates the positions and restarts
// the clock; the configuration writer reads the machine position on its own thread. The two
// positions are copied and updated under one mutex; the run kind, the board state and the
// clock's start are single atomic values. Everything else is the GUI thread's.
//
// Positions: axes x y z a b c u v w, machine units, rotary axes in radians; w stays 0.
class DevDrive : public QObject
{
    Q_OBJECT

public:
    explicit DevDrive(QObject *parent = nullptr);

    // Decodes a status packet: `packet` is the packet as the link reader hands it on (byte 1
    // the type letter), `count` its byte count with the five trailing bytes of the frame (data
    // byte 0 of the board record). A packet shorter than its masks say is dropped with a debug
    // line, and so is a repeat of the last tick. The first packet in which the board waits
    // (state 3) without axes reports its restart to the core object; the packets after it in
    // that state do not.
    void positionData(const unsigned char *packet, int count);
    // Decodes an acknowledge packet, counted the same way.
    void cmdData(const unsigned char *packet, int count);
    // The stop and start watchdog of the core object's run state, with the work and read
    // command numbers and the buffer fill of a packet.
    void checkStopped(int work, int read, int fill);
    // Stores a new machine position of x..v and derives the work position; true when either
    // changed. Fills the pendant's display record.
    bool updatePosition(const ZelXPoint &point);
    // The plus and focus axes: raw count and the interval since the last packet that advanced
    // the clock (s).
    void updatePlusPosition(int count, double dt);
    void updateFocusPosition(int count, double dt);

    // Board position plus work offset, extra offset and tool offset.
    ZelXPoint machinePosition() const;
    // Stores a machine position decoded elsewhere; when it differs from the last one, asks the
    // core object for a delayed save of the position data (2000 ms). GUI thread.
    void setMachinePosition(const ZelXPoint &position);
    // The machine position minus the offsets; on a lathe in diameter mode X holds the diameter.
    ZelXPoint workPosition() const;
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
    // Moves the start clock's start `ms` earlier, as if it had run that much longer.
    void moveStartClockBack(qint64 ms);

    // The last accepted interval: speed of axes 0..7 (units per minute on linear axes), path
    // speed of X, Y, Z and rotary speed of A, B, C.
    double axisSpeed(int axis) const;
    double pathSpeed() const { return m_pathSpeed; }
    double rotarySpeed() const { return m_rotarySpeed; }
    // The stamp of the last packet that advanced the clock: the tick byte of a '6', the 24-bit
    // stamp of a '9'.
    int lastStamp() const { return m_lastStamp; }
    // The last buffer fill the board reported.
    int bufferFill() const { return m_bufferFill; }

    // Kind of run in progress: 0 none yet, 1 a single step or a short run, 2 a job run. Written
    // by the interpreter when it begins such a run and never reset.
    std::atomic<int> runKind{0};
    // Axes 0..13: the board's step count plus the work and extra offsets in steps; 14 the plus
    // and 15 the focus axis's raw count. Not written while the configuration push runs; the
    // core object keeps them in its position file.
    int machineSteps[16] = {};
    // Axis n's (0..7) board step count that `machineSteps` stands for with the present work
    // and extra offsets: the count a board that kept the machine where it was reports.
    int boardSteps(int n) const;
    // Set by the core object to have the next accepted packet emit the position signals.
    bool refreshRequested = false;
    // Set by the core object's view refresh when the work offsets changed.
    bool workOffsetsChanged = false;

public slots:
    // The board state code: 8 until a packet reports one, 3 when the board waits.
    int code() const;
    int workCmdNumber() const { return m_workCmd; }
    int readCmdNumber() const { return m_readCmd; }

signals:
    void positionChanged();
    // The machine position, which stays where it is while this object lives.
    void positionChanged(ZelXPoint *p);
    // The machine position, the board state and the core object's run state.
    void positionChanged(ZelXPoint p, uint32_t code, int work);

private:
    // Steps 5 and 6 of a status packet: the counts of axes 0..15 into `point` and the
    // G-variables. `dt` is the interval of the tick byte; a '9' packet replaces it with that
    // of its stamp.
    void decodeAxes(const board_status_t &status, ZelXPoint &point, double &dt);
    // The position of a board axis `n` from its count into `point` and the G-variables, as the
    // axis is linear or angular, with `extra` as its extra offset and `toolOffset` added to
    // a linear position.
    void decodeAxis(int n, int count, double extra, double toolOffset, bool angular,
                    ZelXPoint *point);
    void updateSpeeds(const ZelXPoint &delta, double dt);

    mutable QMutex m_positionLock;
    ZelXPoint m_machinePosition;
    ZelXPoint m_workPosition;
    std::atomic<int> m_boardState{8};
    // The clock's start on the monotonic clock, ms.
    std::atomic<qint64> m_startMs{0};
    int m_lastStamp = 0;
    double m_axisSpeeds[8] = {};
    double m_pathSpeed = 0.0;
    double m_rotarySpeed = 0.0;
    int m_workCmd = 0;
    int m_readCmd = 0;
    int m_bufferFill = 0;
    // The last packet taken had the board waiting without axes: its restart is reported.
    bool m_waitedWithoutAxes = false;
};

// The position feedback of the core object, or null while none exists.
extern DevDrive *devdrive;
