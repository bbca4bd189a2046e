/*
 * Turns the main board's status and acknowledge packets into positions, speeds and changes of the
 * core object's run state. For a status packet, positionData has decodeAxes fill one point and the
 * G-variables, stores it through updatePosition, derives speeds from the step to the point before,
 * and takes over a new board state. Both kinds of packet then reach checkStopped, which weighs the
 * command numbers against the run state. The order matters: the old position is read before the
 * new one is stored, and the board state is stored before checkStopped uses it. One mutex covers
 * both positions.
 */
#include <motion/devdrive.h>

#include <core/geometry.h>
#include <core/kmessage.h>
#include <core/monotonicclock.h>
#include <core/numeric.h>
#include <core/zelcncbase.h>
#include <motion/boardpacket.h>
#include <motion/cprivod.h>
#include <motion/motionshared.h>
#include <motion/plotfreesize.h>
#include <motion/zel_xhc_t.h>

#include <QDebug>
#include <QMetaType>
#include <QMutexLocker>
#include <cmath>

Q_DECLARE_METATYPE(ZelXPoint)
Q_DECLARE_METATYPE(ZelXPoint *)

DevDrive *devdrive = nullptr;

// The delay of the position save after a change, ms.
static const int PositionSaveDelayMs = 2000;
// One count of the tick byte of a status packet, and of the stamp of a '9' packet, s.
static const double DriveTickSeconds = 0.06325;
static const double StampSeconds = 0.00001;
// A packet of the same tick: its interval is 0.
static const double RepeatInterval = 0.001;
// Intervals up to this give no speeds and do not advance the clock, s.
static const double ShortInterval = 0.008;
// Jumps between two packets from this on are not travel.
static const double TravelJump = 40.0;
// Board states (beside BoardWaits).
static const int BrokenCommandBuffer = 5;
// While the board executes a block of these types its packets keep the link alive only for a
// short time: the no-traffic timer runs with this, ms.
static const int RunningTrafficMs = 300;
// A buffer fill of this is no measurement and not plotted.
static const int NoFill = 8192;

static bool runningBlockState(int state)
{
    return state == 18 || state == 20 || state == 42 || state == 43;
}

static bool angularAxisOf(ZelCNCBase *core, int axis)
{
    return ZelCNCBase::isRotaryAxisType(core->axisType(axis));
}

// Radians in the angle unit of the settings.
static double conv(ZelCNCBase *core, double radians)
{
    return radiansToAngleUnit(core->defaultAngularUnit(), radians);
}

// The extra offset of axes 0..7: G-variable 5401 + n; Z's is off while the tool-length code
// (G-variable 4008) is 49.
static double extraOffset(ZelCNCBase *core, int axis)
{
    if (axis == 2 && core->getIVariable(4008) == 49)
        return 0.0;
    return core->getFVariable(5401 + axis);
}

// Inverse of withOffsetSteps: takes the offsets, in steps, off the stored sum. With machineSteps
// 1500, offsets of 5 units and 100 steps per unit the result is 1000. The unsigned subtraction
// wraps just as the addition did, so the pair still cancels after an overflow. Without a core
// object, or for an axis outside 0..7, it returns 0.
int DevDrive::boardSteps(int n) const
{
    ZelCNCBase *core = zelcnc;
    if (!core || n < 0 || n >= 8)
        return 0;
    const double offsets = core->currentWorkOffset(n) + extraOffset(core, n);
    return int(quint32(machineSteps[n]) - quint32(iround(offsets * core->axisStepsPerUnit(n))));
}

// A count in units; an axis without steps per unit stays at 0 rather than dividing by it.
static double countToUnits(int count, double pulses)
{
    return pulses != 0.0 ? count / pulses : 0.0;
}

// A board count with the offsets in steps. The counters are 32 bits wide on the board as well:
// the sum wraps around as theirs do.
static int withOffsetSteps(int count, double offsets, double pulses)
{
    // Signed overflow is undefined in C++, unsigned arithmetic is modulo 2^32: 2147483647 plus 1
    // step gives -2147483648 here.
    return int(quint32(count) + quint32(iround(offsets * pulses)));
}

static bool diameterMode(ZelCNCBase *core)
{
    return core->machineType() == 1 && core->latheXDiameter();
}

DevDrive::DevDrive(QObject *parent) : QObject(parent)
{
    // Queued signal connections look argument types up by name, so the names registered here must
    // match the spelling in the signal declarations.
    qRegisterMetaType<ZelXPoint>("ZelXPoint");
    qRegisterMetaType<ZelXPoint *>("ZelXPoint*");
    qRegisterMetaType<uint32_t>("uint32_t");
    // Without this the clock's start would be 0, and startElapsed would return the whole reading
    // of the monotonic clock, which could look like a start timeout at once.
    refreshStartTime();
}

void DevDrive::positionData(const unsigned char *packet, int count)
{
    board_status_t status;
    QString error;
    if (!BoardPacket::readStatus(packet, count, status, &error)) {
        qDebug() << "DevDrive::positionData: packet dropped:" << error;
        return;
    }
    ZelCNCBase *core = zelcnc;
    if (!core)
        return;
    // The mask makes the difference survive the wrap of the tick byte: tick 2 after tick 254 gives
    // 4 counts, 0.253 s. An interval of 0 drops the whole packet, so checkStopped does not run for
    // it either.
    double dt = ((status.tick - m_lastStamp) & 0xff) * DriveTickSeconds;
    if (dt < RepeatInterval)
        return;
    const int state = status.state;
    const quint8 mask = quint8(status.axes & 0xff);
    // A restarted board waits without axes and says so in every packet until it is set up:
    // the restart is handled once, as the board enters that state.
    const bool waitsWithoutAxes = mask == 0 && state == BoardWaits;
    if (waitsWithoutAxes) {
        if (!m_waitedWithoutAxes)
            core->handlerRestart();
    } else if (core->firmwareVersion() > 17 && (mask & 0x80)) {
        // Bit 7 counts as axis 7 only on newer firmware; on older boards that slot carries the
        // focus axis, as decodeAxes shows.
        core->enableAxis(7);
    }
    // Updated by every packet that gets this far, so leaving the waiting state once is enough for
    // the next restart to be reported again.
    m_waitedWithoutAxes = waitsWithoutAxes;

    ZelXPoint point;
    decodeAxes(status, point, dt);

    // Must be read before updatePosition overwrites it, or the travel would come out as 0.
    const ZelXPoint before = machinePosition();
    ZelXPoint delta;
    for (int k = 0; k < NUM_AXES_XPOINT; ++k)
        delta.set(k, point.get(k) - before.get(k));
    // In diameter mode X is stored as a diameter, but the tool travels the radius: a change of 4
    // in X is a travel of 2.
    if (diameterMode(core))
        delta.x *= 0.5;
    const bool changed = updatePosition(point);

    // decodeAxes may have replaced dt with the stamp's interval by now, so the value remembered
    // has to come from the same counter as dt.
    const int stamp = status.type == '9' ? int(status.stamp) : status.tick;
    bool trafficCheck = true;
    if (dt > ShortInterval) {
        m_lastStamp = stamp;
        updateSpeeds(delta, dt);
    } else if (state == BoardWaits) {
        // While the board waits, a short interval still moves the clock on, so the next interval
        // starts at this packet. The speeds keep their last values.
        m_lastStamp = stamp;
        trafficCheck = false;
    }
    if (trafficCheck && runningBlockState(state))
        core->restartNoTrafficTimer(RunningTrafficMs);

    if (state != m_boardState.load()) {
        // Stored before the calls below, and before checkStopped, which reads it. As this branch
        // runs only on a change, the message and the stop for a broken buffer come once per entry
        // into that state.
        m_boardState.store(state);
        core->setVariable(6060, state);
        core->sendMasterData0(quint8(state));
        if (state == BrokenCommandBuffer) {
            const QString text = tr("Program was stopped because of Broken Command Buffer!");
            kmessage(text, 1);
            qDebug() << text;
            core->stopProgram(1);
        }
    }

    // Runs even when nothing has moved: the start timeout is not on a timer of its own but is
    // tested as packets arrive.
    checkStopped(status.workCmd, status.readCmd, status.fill);

    if (refreshRequested || changed) {
        core->saveXmlPConfigDelayed(PositionSaveDelayMs);
        emit positionChanged(machinePosition(), uint32_t(m_boardState.load()), core->workStatus());
        emit positionChanged(&m_machinePosition);
        core->checkBlockings();
        refreshRequested = false;
    }
}

void DevDrive::decodeAxes(const board_status_t &status, ZelXPoint &point, double &dt)
{
    ZelCNCBase *core = zelcnc;
    const int tool = core->getIVariable(5400);
    const bool push = core->configurationPushActive();
    const bool wideFirmware = core->firmwareVersion() > 17;
    const int enabled = core->enabledAxes();
    for (int n = 0; n < 8; ++n) {
        const int count = status.steps[n];
        const double extra = extraOffset(core, n);
        const double pulses = core->axisStepsPerUnit(n);
        // While the configuration push runs the stored counts stay as they were, but the positions
        // below are still decoded from the packet.
        if (!push)
            machineSteps[n] = withOffsetSteps(count, core->currentWorkOffset(n) + extra, pulses);
        if (n == 6 || n == 7) {
            // Older boards carry the plus and focus axes in the slots of axes 6 and 7.
            if (wideFirmware)
                decodeAxis(n, count, extra, 0.0, false, &point);
            else if (n == 6)
                updatePlusPosition(count, dt);
            else
                updateFocusPosition(count, dt);
            // Axes 6 and 7 leave the loop here on both paths, so the enabled mask is not consulted
            // for them.
            continue;
        }
        // A disabled axis reads 0 throughout, without its offsets, so that neither a stale count
        // nor an offset shows up as a position.
        if (!(enabled & (1 << n))) {
            core->setVariable(5021 + n, 0.0);
            core->setVariable(5041 + n, 0.0);
            point.set(n, 0.0);
            continue;
        }
        const bool angular = angularAxisOf(core, n);
        if (n == 0 && !angular && diameterMode(core)) {
            // Only the board's own count is doubled; the offsets are added as they are. 1000 steps
            // at 100 per unit are a radius of 10, so a diameter of 20, and with a work offset of 5
            // the position is 25.
            const double diameter = 2.0 * countToUnits(count, pulses);
            core->setVariable(5041, diameter);
            point.x = diameter + core->currentWorkOffset(0) + core->getFVariable(5401) +
                      core->toolOffsetPlus(tool, 0);
            core->setVariable(5021, point.x);
            continue;
        }
        decodeAxis(n, count, extra, core->toolOffsetPlus(tool, n), angular, &point);
        if (n == 2 && !angular) {
            // Has to follow decodeAxis, which has just written the Z board position to 5043. The
            // same sum t is added to the machine position for 8223 and to the board position for
            // 8233.
            const double t = core->getFVariable(8140) + core->getFVariable(8153);
            core->setVariable(8243, t);
            core->setVariable(8223, point.z + t);
            core->setVariable(8233, t + core->getFVariable(5043));
        }
    }
    if (status.type != '9')
        return;

    // Only the low 16 bits of the stamps are compared, so the interval wraps after 65536 counts,
    // about 0.655 s. Stamp 65636 after 65436 gives 200 counts, 0.002 s. Since dt is a reference,
    // positionData goes on with this value too.
    dt = ((int(status.stamp) - m_lastStamp) & 0xffff) * StampSeconds;
    for (int n = 8; n < 16; ++n) {
        const int count = status.steps[n];
        const double extra = core->getFVariable(5401 + n);
        // Stops at 13 because entries 14 and 15 of machineSteps hold the raw plus and focus
        // counts, written by their own update methods.
        if (!push && n <= 13)
            machineSteps[n] = withOffsetSteps(count, core->currentWorkOffset(n) + extra,
                                              core->axisStepsPerUnit(n));
        if (enabled & (1 << n))
            decodeAxis(n, count, extra, 0.0, angularAxisOf(core, n), n == 8 ? &point : nullptr);
        else if (status.axes & (1 << n)) {
            // When bits 14 and 15 are not enabled as ordinary axes but the packet carries them,
            // they are the plus and focus axes.
            if (n == 14)
                updatePlusPosition(count, dt);
            else if (n == 15)
                updateFocusPosition(count, dt);
        }
    }
}

void DevDrive::decodeAxis(int n, int count, double extra, double toolOffset, bool angular,
                          ZelXPoint *point)
{
    ZelCNCBase *core = zelcnc;
    const double position = countToUnits(count, core->axisStepsPerUnit(n));
    const double offsets = core->currentWorkOffset(n) + extra;
    if (angular) {
        const double machine = position + offsets;
        // For an angular axis the G-variables get the angle unit of the settings while the point
        // keeps radians, and no tool offset is added.
        core->setVariable(5041 + n, conv(core, position));
        core->setVariable(5021 + n, conv(core, machine));
        if (point)
            point->set(n, machine);
    } else {
        const double machine = position + offsets + toolOffset;
        core->setVariable(5041 + n, position);
        core->setVariable(5021 + n, machine);
        if (point)
            point->set(n, machine);
    }
}

void DevDrive::updateSpeeds(const ZelXPoint &delta, double dt)
{
    ZelCNCBase *core = zelcnc;
    for (int k = 0; k < 8; ++k) {
        const double d = delta.get(k);
        if (angularAxisOf(core, k)) {
            // Angular speeds are per second, or six times that while G-variable 7004 is set;
            // linear speeds are per minute. A linear step of 0.253 in 0.1265 s, two ticks, gives
            // 120.
            const double turned = core->getFVariable(7004) != 0.0 ? d * 6.0 : d;
            m_axisSpeeds[k] = conv(core, turned / dt);
        } else {
            m_axisSpeeds[k] = d * 60.0 / dt;
        }
        // Adds up signed travel, so moves there and back cancel. A NaN fails the comparison as
        // well and cannot get into the sum, where it would stay for good.
        if (std::fabs(d) < TravelJump)
            core->setVariable(5081 + k, core->getFVariable(5081 + k) + d);
    }
    m_pathSpeed = Hypot3D(m_axisSpeeds[0], m_axisSpeeds[1], m_axisSpeeds[2]);
    m_rotarySpeed = Hypot3D(m_axisSpeeds[3], m_axisSpeeds[4], m_axisSpeeds[5]);
    core->setVariable(5110, m_pathSpeed);
    core->setVariable(5111, m_pathSpeed);
    // updatePosition has already run for this packet, so the report gets the new work position.
    const ZelXPoint work = workPosition();
    core->reportAppendPoint(work.x, work.y);
}

void DevDrive::cmdData(const unsigned char *packet, int count)
{
    board_ack_t ack;
    QString error;
    if (!BoardPacket::readAcknowledge(packet, count, ack, &error)) {
        qDebug() << "DevDrive::cmdData: packet dropped:" << error;
        return;
    }
    checkStopped(ack.workCmd, ack.readCmd, ack.fill);
}

void DevDrive::checkStopped(int work, int read, int fill)
{
    m_bufferFill = fill;
    // The packet carries the board's fill; the network page plots the space left, counted as
    // the streaming device counts it (the fill modulo the window).
    if (fill != NoFill) {
        const int window = CPrivod::windowSize();
        // Masking with window - 1 equals the modulo only for a window that is a power of two. With
        // a window of 1024 a fill of 1030 counts as 6 and plots 1018; a fill of 0 plots the whole
        // window.
        plotFreeSize(window - (fill & (window - 1)));
    }
    ZelCNCBase *core = zelcnc;
    if (core) {
        const int state = core->workStatus();
        if (state == 0) {
            // Restarted on each packet while idle, so that the time measured in state 1 begins
            // about when the run state leaves 0.
            refreshStartTime();
            if (read != 0) {
                qDebug() << "UNEXPECTED===rcmd" << read;
                core->stopControl();
                core->setVariable(8012, 0.0);
            }
        } else if (state == 1) {
            if (read != 0) {
                // State 1 becomes 2 once the board has read a command and is working on one. For
                // run kind 1 reading alone is enough, as the work number may be seen too late.
                if (work != 0 || runKind == 1)
                    core->setWorkStatus(2);
            } else if (work != 0 && runKind == 1) {
                // A run of kind 1 can be over between two packets: nothing left to read but a work
                // number present means it has run, so the state goes straight back to 0.
                core->setWorkStatus(0);
            } else {
                const qint64 elapsed = startElapsed();
                // The timeout setting counts in tenths of a second: 50 allows 5000 ms. The program
                // is stopped only while the interpreter state is 0; otherwise the test repeats
                // with the next packet.
                if (elapsed > 100 * qint64(core->jobStartTimeout())) {
                    qDebug() << "STARTING-COUNTER=" << elapsed << state << "wcmd=" << work;
                    if (core->getInterpreterState() == 0)
                        core->stopProgram(27);
                }
            }
        } else if (state >= 2) {
            refreshStartTime();
            // Acknowledge packets carry no board state, so a call from cmdData judges by the state
            // of the last status packet.
            const int board = m_boardState.load();
            if (read == 0 && (board == BoardWaits || board == BrokenCommandBuffer)) {
                // A job counts as ended when the read number is 0 and the board waits or has
                // broken off. The run state then picks the stop code: 28 from 2, 25 from 3 or 5,
                // 26 from 4. A running PLC procedure holds back the stop in 3 and 5, and in 4
                // unless it is 54 or 55.
                const int plc = core->getPLCProc();
                if (state == 2) {
                    core->saveCurrentPoint(1, false);
                    core->stopProgram(28);
                } else if (state == 3 || state == 5) {
                    if (plc != 0) {
                        core->saveCurrentPoint(2, true);
                    } else {
                        core->saveCurrentPoint(2, false);
                        core->stopProgram(25);
                    }
                } else if (state == 4 && (plc == 0 || plc == 54 || plc == 55)) {
                    core->setWorkStatus(0);
                    core->stopProgram(26);
                }
            }
        }
    }
    m_workCmd = work;
    m_readCmd = read;
    if (core) {
        core->setVariable(6061, work);
        core->setVariable(6062, read);
    }
}

// Takes the offsets off again to get the work position, then compares and stores both under one
// lock so that a reader never gets a half-written point. The core object is asked for offsets
// before the lock is taken, which keeps the locked stretch short.
bool DevDrive::updatePosition(const ZelXPoint &point)
{
    ZelCNCBase *core = zelcnc;
    ZelXPoint work;
    if (core) {
        const int tool = core->getIVariable(5400);
        for (int n = 0; n < 8; ++n)
            work.set(n, point.get(n) - (core->currentWorkOffset(n) + extraOffset(core, n) +
                                        core->toolOffsetPlus(tool, n)));
    } else {
        work = point;
    }
    bool changed = false;
    ZelXPoint machine;
    {
        QMutexLocker lock(&m_positionLock);
        for (int n = 0; n < 8; ++n) {
            // A NaN is never equal, so it always counts as a change.
            if (!(point.get(n) == m_machinePosition.get(n))) {
                m_machinePosition.set(n, point.get(n));
                changed = true;
            }
            if (!(work.get(n) == m_workPosition.get(n))) {
                m_workPosition.set(n, work.get(n));
                changed = true;
            }
        }
        // Copies for the pendant are taken inside the lock; the stores below then need no lock.
        machine = m_machinePosition;
        work = m_workPosition;
    }
    const double work4[4] = {work.x, work.y, work.z, work.a};
    const double machine4[4] = {machine.x, machine.y, machine.z, machine.a};
    for (int i = 0; i < 4; ++i) {
        xhc.work_pos[i].store(work4[i]);
        xhc.machine_pos[i].store(machine4[i]);
    }
    xhc.feed_override.store(core ? core->feedOverride() : 0.0);
    // positionData computes speeds after this call, so the feed stored here belongs to the
    // previous accepted interval.
    xhc.feed.store(m_pathSpeed);
    xhc.spindle_override.store(core ? core->getFVariable(7073) : 0.0);
    xhc.spindle_speed.store(core ? core->spindleSpeedSetting() : 0.0);
    return changed;
}

void DevDrive::updatePlusPosition(int count, double dt)
{
    ZelCNCBase *core = zelcnc;
    const double position = countToUnits(count, core->plusAxisPulses());
    if (!core->configurationPushActive())
        machineSteps[14] = count;
    if (dt > ShortInterval) {
        // 5036 still holds the previous position here and must not be overwritten before the speed
        // is formed. After a short interval 8701 and 8702 keep their last values.
        const double v = (position - core->getFVariable(5036)) * 60.0 / dt;
        core->setVariable(8701, v);
        core->setVariable(8702, v > 0 ? 1.0 : v < 0 ? -1.0 : 0.0);
    }
    core->setVariable(5036, position);
    const double withOffset = position + core->plusAxisOffset();
    core->setVariable(5038, withOffset);
    double window = 0.0;
    const double low = core->getFVariable(9832);
    const double high = core->getFVariable(9833);
    // The window counts only if the limits lie more than 1 apart; otherwise 9837 is 0. With limits
    // 5 and 20, a position of 22 gives 1, 3 gives -1, and 20 itself gives 0.
    if (core->laserDieBoard() == 0 && high - low > 1.0)
        window = withOffset > high ? 1.0 : withOffset < low ? -1.0 : 0.0;
    core->setVariable(9837, window);
}

void DevDrive::updateFocusPosition(int count, double dt)
{
    ZelCNCBase *core = zelcnc;
    if (!core->configurationPushActive())
        machineSteps[15] = count;
    const double position = countToUnits(count, core->focusAxisPulses());
    if (dt > ShortInterval) {
        // As with the plus axis, the old position comes from the G-variable, here 5037, so the
        // speed has to be formed before the store below.
        const double v = (position - core->getFVariable(5037)) * 60.0 / dt;
        core->setVariable(8711, v);
        core->setVariable(8712, v > 0 ? 1.0 : v < 0 ? -1.0 : 0.0);
    }
    core->setVariable(5037, position);
    core->setVariable(5039, position + core->focusAxisOffset());
}

ZelXPoint DevDrive::machinePosition() const
{
    QMutexLocker lock(&m_positionLock);
    return m_machinePosition;
}

// Leaves the work position untouched. The lock ends before the save is requested: QMutex is not
// recursive by default, so a save that read the position back on this thread would block.
void DevDrive::setMachinePosition(const ZelXPoint &position)
{
    {
        QMutexLocker lock(&m_positionLock);
        if (position == m_machinePosition)
            return;
        m_machinePosition = position;
    }
    if (zelcnc)
        zelcnc->saveXmlPConfigDelayed(PositionSaveDelayMs);
}

ZelXPoint DevDrive::workPosition() const
{
    QMutexLocker lock(&m_positionLock);
    return m_workPosition;
}

void DevDrive::setWorkPosition(const ZelXPoint &position)
{
    QMutexLocker lock(&m_positionLock);
    m_workPosition = position;
}

ZelXPoint DevDrive::wposition2() const
{
    ZelXPoint position = workPosition();
    if (zelcnc && diameterMode(zelcnc))
        position.x *= 0.5;
    return position;
}

void DevDrive::setBoardState(int state)
{
    m_boardState.store(state);
}

int DevDrive::code() const
{
    return m_boardState.load();
}

void DevDrive::refreshStartTime()
{
    m_startMs.store(monotonicMs());
}

qint64 DevDrive::startElapsed() const
{
    return monotonicMs() - m_startMs.load();
}

void DevDrive::moveStartClockBack(qint64 ms)
{
    // One atomic step, so a restart on another thread cannot slip between reading and writing.
    // With the start at 10000 and the clock at 12000, moving back 3000 raises the elapsed time
    // from 2000 to 5000.
    m_startMs.fetch_sub(ms);
}

double DevDrive::axisSpeed(int axis) const
{
    return (axis >= 0 && axis < 8) ? m_axisSpeeds[axis] : 0.0;
}
