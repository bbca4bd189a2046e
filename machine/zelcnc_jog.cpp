// Jogging: the jog velocity stream to the board (device command 109) with its demand filter and
// 500 ms refresh, the step moves (device commands 40 and 44) with their watchdog, the slow-down
// zone in front of the soft limits, the stop of every jogging axis on an alarm or a lost link,
// the jog speeds and accelerations, and the additional axis's jog through extended board
// variables; after them the jog keys, the start and stop slots, the jog hot keys and the head
// boards' height jog. GUI thread.
#include <machine/machineshared.h>
#include <machine/zelcnc.h>

#include <core/kmessage.h>
#include <core/numeric.h>
#include <motion/markerdevice.h>

#include <QDebug>
#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <cstdlib>

// Turns jog requests into board commands and keeps them alive while they last. Continuous jogs
// meet in setJogging, which filters the demand by the sensor bits, stores it in jogVelocities and
// has sendJogging build a frame; m_joggingTimer runs while a demand remains, so stored state
// decides what is repeated. Finite steps go through cmdPendantMove to sendStepMove and leave a
// watchdog running. The additional axis keeps its state in GVarPlusDirection and GVarPlusSpeed
// instead, and an active jog of it takes precedence in sendJogging. The start slots choose between
// the two ways by isJogUnlimited, and the stop slots ask it again on release.
static const unsigned char JogVelocityCommand = 109;
static const unsigned char StepMoveCommand = 40;
static const unsigned char WideStepMoveCommand = 44;
static const int JogRefreshMs = 500;
static const int ShortStepWatchdogMs = 700;
static const int LongStepWatchdogMs = 7000;
static const int StepWatchdogStopReason = 199;
// A demand is a signed fraction of the axis's jog speed: with a jog speed of 50, a demand of 16384
// asks for about 25. Larger demands are possible and ask for more than the jog speed.
static const int FullDemand = 32767;

static const int GVarSlowDownOff = 5525;
static const int GVarThcJogPercent = 7024;
static const int GVarJogSpeed = 7050; // 7051 + n: axis n
static const int GVarJogSpeedZ = 7053;
static const int GVarPlusJogSpeed = 8060;
static const int GVarPlusDirection = 8340;
static const int GVarPlusSpeed = 8341;
static const int GVarPlusAccelerationTime = 8342;

static const int BoardStepMove = 41;

static const double WideStepFirmware = 15.0345;
static const double PlusAxisStepFirmware = 15.0445;
static const unsigned char PlusAxis = 32;
// Stays below 2147483647, so a word bounded by it still fits the signed 32-bit field after
// rounding.
static const double JogWordLimit = 2e9;
static const double EtherCatVelocityFactor = 0.0625;
static const double LongStepMm = 10.0;

// Extended variables of the height-control jog of Z and C while a job runs, and the mailbox
// codes of a paused X or Z step.
static const unsigned short ThcJogZ = 215;
static const unsigned short ThcJogC = 216;
static const unsigned short PausedStepX = 5793;
static const unsigned short PausedStepZ = 5794;
static const unsigned short PlusAxisMinimum = 8343;
static const unsigned short PlusAxisMaximum = 8344;

// The end switches of the alarm bit mask: plus and minus switch of X, Y, Z, A, B and C.
static const unsigned PlusSwitch[] = {0, 2, 4, 25, 27, 29};
static const unsigned MinusSwitch[] = {1, 3, 5, 26, 28, 30};

// Fixes the byte order to little-endian whatever the host uses. Fields are appended, so the order
// of the calls is the layout of the frame.
static void putWord(QByteArray &bytes, qint32 value)
{
    char le[4];
    qToLittleEndian<qint32>(value, le);
    bytes.append(le, 4);
}

// Units per second times pulses per unit times cycle time gives pulses per controller cycle,
// scaled up to keep the fraction. At speed 10, 100 pulses per unit and a cycle of 0.001 the result
// is one pulse per cycle, which is 1 * TwoPow24.
double ZelCNC::boardSpeedWord(double speed, double pulses) const
{
    return speed * pulses * controllerCycleTime() * TwoPow24;
}

// The cycle time enters twice because the result is a change of pulses per cycle in each cycle.
double ZelCNC::boardAccelerationWord(double acceleration, double pulses) const
{
    const double t = controllerCycleTime();
    return acceleration * pulses * t * t * TwoPow24;
}

// The limit has to fit a 32-bit integer itself. An infinite word ends on the limit, but NaN has no
// place in a range, so it becomes 0 before the comparison and the conversion.
qint32 ZelCNC::boundedWord(double word, double limit)
{
    if (std::isnan(word))
        return 0;
    return iround(qBound(-limit, word, limit));
}

// An axis's own speed counts only above 0.01; otherwise the common speed in 7050 applies, also for
// an index outside the axes. Axis 0 reads 7051 first. Both values pass through convertSpeed for
// that axis.
double ZelCNC::jogSpeed(int axis)
{
    if (axis >= 0 && axis < Axes) {
        const double own = getFVariable(GVarJogSpeed + 1 + axis);
        if (own > 0.01)
            return convertSpeed(axis, own);
    }
    return convertSpeed(axis, getFVariable(GVarJogSpeed));
}

// The jog values take entries 9 to 17 of accelerations, so axis 2 writes entry 11. The range check
// keeps the write away from the entries below 9.
void ZelCNC::setJogAcceleration(int axis, double value)
{
    if (axis < 0 || axis > 8) {
        qDebug() << "ZelCNC::setJogAcceleration: wrong axis:" << axis;
        return;
    }
    accelerations[size_t(9 + axis)] = value;
}

// True means that a jog runs until its key is released; false means that each press is one step of
// GVarJogStep. Step mode switched off, a step of practically zero and the continuous mark all
// count as unlimited.
bool ZelCNC::isJogUnlimited()
{
    const double step = getFVariable(GVarJogStep);
    return std::fabs(step) < 1e-6 || step == JogContinuousMark || getFVariable(GVarStepMode) == 0.0;
}

double ZelCNC::getJogStepSize()
{
    return getFVariable(GVarJogStep);
}

bool ZelCNC::isAxisPlusUsing() const
{
    const int type = machineType();
    return type == 4 || (type == 2 && axes_plus[0].plus_enabled);
}

// Both bounds lie just inside the signed 32-bit range.
void ZelCNC::sendAxisPlusLimits()
{
    sendExtVariable(PlusAxisMaximum, 2000000000);
    sendExtVariable(PlusAxisMinimum, -2000000000);
}

// Only motion towards the nearer limit counts. With limits 0 and 1000 and a border of 50, position
// 970 is in the zone for a plus jog but not for a minus jog, so backing away is not slowed.
// Direction 0 gives false.
bool ZelCNC::inJogBorder(int axis, double direction)
{
    const double position = getFVariable(GVarMachinePosition + axis);
    const double border = border_jog_distance[size_t(axis)];
    return (direction < 0 && position < softLimitMin(axis) + border) ||
           (direction > 0 && position > softLimitMax(axis) - border);
}

bool ZelCNC::jogSlowDownApplies(int axis, double direction)
{
    // The zone is measured from the soft limits, so it has no meaning where they are switched off
    // as a whole or for this axis. The axis must also be chosen in border_jog_mask.
    if (getFVariable(GVarSlowDownOff) != 0.0 || soft_limit_control == 0)
        return false;
    if (!((soft_limit_axes_mask >> axis) & 1) || !((border_jog_mask >> axis) & 1))
        return false;
    return inJogBorder(axis, direction);
}

// The factor slows only the velocity; callers send the acceleration unscaled. All scaling is done
// before the bound, so the limit applies to the word that really goes out.
qint32 ZelCNC::jogVelocityWord(int axis, double v, double factor)
{
    double word = boardSpeedWord(v, axisDimension(axis)) * factor;
    if (ecat_enabled)
        word *= EtherCatVelocityFactor;
    return boundedWord(word, JogWordLimit);
}

// An axis without a positive emergency deceleration of its own stops with its normal acceleration,
// so the word does not become zero merely because the setting is empty.
qint32 ZelCNC::emergencyDecelerationWord(int axis)
{
    const double own = emergency_deceleration[size_t(axis)];
    const double a = own > 0.0 ? convertAcceleration(axis, own) : acceleration(axis);
    return boundedWord(boardAccelerationWord(a, axisDimension(axis)), JogWordLimit);
}

// The additional axis has no entry in jogVelocities, so its direction variable is tested
// separately. Starting a running timer begins its 500 ms anew, so the refresh is counted from the
// latest call.
void ZelCNC::checkJoggingTimer()
{
    bool moving = getFVariable(GVarPlusDirection) != 0.0;
    for (int v : jogVelocities)
        moving = moving || v != 0;
    if (moving)
        m_joggingTimer.start(JogRefreshMs);
    else
        m_joggingTimer.stop();
}

void ZelCNC::sendJogging()
{
    checkJoggingTimer();
    // The check just made leaves the timer active only if something moves. The mask of 0 then
    // limits the frame to axes that have a demand.
    if (m_joggingTimer.isActive())
        sendJogging(0);
}

// addMask names axes that must be in the frame even with a demand of 0. Without it a stop would
// never reach the board, because axes at rest are otherwise left out.
void ZelCNC::sendJogging(quint8 addMask)
{
    if (isAxisPlusUsing() && getFVariable(GVarPlusDirection) != 0.0) {
        // Passing the stored speed back through axisPlusJog repeats the sensor and blocking checks
        // on every refresh. The return means that no velocity frame for the other axes goes out in
        // this call.
        axisPlusJog(iround(getFVariable(GVarPlusDirection) * getFVariable(GVarPlusSpeed)));
        return;
    }
    if (m_workStatus == 0) {
        unsigned mask = addMask;
        int directions[9] = {};
        for (int n = 0; n < Axes; ++n) {
            directions[n] = jogVelocities[size_t(n)];
            if (directions[n] != 0)
                mask |= 1u << n;
        }
        if (mask == 0)
            return;
        // The frame is the axis mask followed by velocity and acceleration, four bytes each, for
        // every set bit in ascending order. X and Z together give mask 5 and 17 bytes; the two
        // loops below must keep this order.
        QByteArray payload(1, char(mask));
        // One blocked direction stops all axes of the frame. Their demands are cleared as well,
        // because the next refresh would otherwise start them again.
        if (isMotionBlocked(directions)) {
            for (int n = 0; n < Axes; ++n) {
                if (!((mask >> n) & 1))
                    continue;
                jogVelocities[size_t(n)] = 0;
                putWord(payload, 0);
                putWord(payload, emergencyDecelerationWord(n));
            }
            // With the demands already at zero, a later refresh finds nothing to send and does not
            // repeat this stop, so the frame goes out twice here.
            for (int k = 0; k < 2; ++k)
                send2device(MainBoard, 0, JogVelocityCommand,
                            reinterpret_cast<unsigned char *>(payload.data()),
                            quint8(payload.size()));
            return;
        }
        for (int n = 0; n < Axes; ++n) {
            if (!((mask >> n) & 1))
                continue;
            const int demand = jogVelocities[size_t(n)];
            const double speed = jogSpeed(n);
            if (speed < 1e-6)
                kmessage(tr("Jog speed is \"0\" for %1 axis").arg(QLatin1Char("XYZABCUVW"[n])), 0);
            const double limit = maxSpeed(n);
            // The demand may exceed FullDemand, for example 65534 at an override of 200 percent,
            // which asks for twice the jog speed. This bound is what holds the axis to its
            // maximum.
            const double v = qBound(-limit, demand * speed / FullDemand, limit);
            // The zone is evaluated anew for every frame, so a jog that runs into it slows down
            // with the next one sent.
            const double factor = jogSlowDownApplies(n, demand) ? border_slow_down[size_t(n)] : 1.0;
            putWord(payload, jogVelocityWord(n, v, factor));
            putWord(payload,
                    boundedWord(boardAccelerationWord(jog_acceleration(n), axisDimension(n)),
                                JogWordLimit));
        }
        send2device(MainBoard, 0, JogVelocityCommand,
                    reinterpret_cast<unsigned char *>(payload.data()), quint8(payload.size()));
        return;
    }
    // While a job runs only the height control's Z or C jog of cutting tables.
    const int type = machineType();
    if ((type != 2 && type != 3) || !thc_jog_accepted)
        return;
    // The masks 4 and 32 are the bits of axes 2 and 5. A plain refresh passes 0 and therefore
    // sends nothing here; the value goes out when a caller names the axis. If both bits are set, Z
    // wins.
    if (addMask & 4) {
        const double limit = maxSpeed(2);
        const double v = qBound(-limit,
                                jogVelocities[2] * jogSpeed(2) * getFVariable(GVarThcJogPercent) /
                                    100.0 / FullDemand,
                                limit);
        sendExtVariable(ThcJogZ, jogVelocityWord(2, v, 1.0));
    } else if (addMask & 32) {
        const double limit = maxSpeed(5);
        const double v = qBound(-limit, jogVelocities[5] * jogSpeed(5) / FullDemand, limit);
        sendExtVariable(ThcJogC, jogVelocityWord(5, v, 1.0));
    }
}

void ZelCNC::setJogging(int axis, int velocity)
{
    if (axis < 0 || axis >= Axes) {
        qDebug() << "ZelCNC::setJogging: wrong axis:" << axis;
        return;
    }
    int &demand = jogVelocities[size_t(axis)];
    // A repeated zero is dropped to avoid needless frames, unless the board still reports jogging;
    // then the stop is sent once more.
    if (velocity == 0 && demand == 0 && getIVariable(GVarBoardState) != BoardJogging)
        return;
    const auto bit = [this](unsigned code) { return sensorErrorRaised(code); };
    int v = velocity;
    // Codes 17 and 18 cancel every demand. Codes 6 and 47 leave X and Y a sixteenth and let Z only
    // rise, at a quarter: 32767 becomes 2047 on X and 8191 on Z. The other axes keep their demand.
    if (bit(17) || bit(18)) {
        v = 0;
    } else if (bit(6) || bit(47)) {
        if (axis == 0 || axis == 1)
            v /= 16;
        else if (axis == 2)
            v = v < 0 ? 0 : v / 4;
    }
    if ((sensorErrorMask & 0xFu) && axis < 6) {
        if ((v > 0 && bit(PlusSwitch[axis])) || (v < 0 && bit(MinusSwitch[axis])))
            v = 0;
    }
    // The filtered value is stored, so refreshes repeat the reduced demand and not the requested
    // one. It must be stored before sendJogging, which reads it from jogVelocities.
    demand = v;
    if (v != 0)
        m_joggingTimer.start(JogRefreshMs);
    else
        checkJoggingTimer();
    // The axis's own bit puts it into the frame even if the filter has brought its demand to 0.
    sendJogging(quint8(1u << axis));
}

void ZelCNC::keyJogStop()
{
    // Cleared so that a later loss of activation does not release the same keys a second time.
    jogHeldKeys = 0;
    m_joggingTimer.stop();
    for (int n = 0; n < Axes; ++n) {
        jogVelocities[size_t(n)] = 0;
        sendJogging(quint8(1u << n));
    }
}

// Builds its own frame because sendJogging would give a zero demand the jog acceleration, while
// this stop needs the emergency deceleration. Only axes with a demand take part, and while a job
// runs nothing is changed or sent.
void ZelCNC::sendAlarmStopJogging(int reason)
{
    Q_UNUSED(reason);
    if (m_workStatus != 0)
        return;
    // The first byte only reserves the place of the mask, which is known after the loop.
    QByteArray payload(1, '\0');
    unsigned mask = 0;
    for (int n = 0; n < Axes; ++n) {
        if (jogVelocities[size_t(n)] == 0)
            continue;
        jogVelocities[size_t(n)] = 0;
        mask |= 1u << n;
        putWord(payload, 0);
        putWord(payload, emergencyDecelerationWord(n));
    }
    if (mask == 0)
        return;
    payload[0] = char(mask);
    send2device(MainBoard, 0, JogVelocityCommand, reinterpret_cast<unsigned char *>(payload.data()),
                quint8(payload.size()));
}

// Sends nothing and only forgets the jog state. Demands, held keys or latches left here could set
// an axis moving again once the link is back.
void ZelCNC::stopJoggingOnLinkLoss()
{
    jogVelocities.fill(0);
    jogHeldKeys = 0;
    jogLatchX = jogLatchY = false;
    setVariable(GVarPlusDirection, 0);
    setVariable(GVarPlusSpeed, 0);
    m_joggingTimer.stop();
}

// The additional axis is jogged in the place of Z (its keys, its speed and its acceleration):
// the refusals of a move of Z in that direction are its refusals.
bool ZelCNC::axisPlusBlocked(int sign)
{
    int directions[9] = {};
    directions[2] = sign;
    return isMotionBlocked(directions);
}

// The sign of speed is the direction and 0 is the stop. With code 6 or 47 raised only the plus
// direction is accepted.
void ZelCNC::axisPlusJog(int speed)
{
    const bool collision = sensorErrorRaised(6) || sensorErrorRaised(47);
    const bool emergency = sensorErrorRaised(17) || sensorErrorRaised(18);
    bool moves = speed > 0 || (speed < 0 && !collision);
    // While a job runs, as for every other axis, nothing jogs; a blocked move is refused.
    if (moves && !emergency && (m_workStatus != 0 || axisPlusBlocked(speed > 0 ? 1 : -1))) {
        qDebug() << "ZelCNC::axisPlusJog: refused; work status" << m_workStatus.load();
        moves = false;
    }
    // A stop and a refusal share this path. The stored direction is cleared along with the
    // board's, otherwise the next refresh would request the same move again.
    if (!moves || emergency) {
        setVariable(GVarPlusDirection, 0);
        setVariable(GVarPlusSpeed, 0);
        sendExtVariable(GVarPlusDirection, 0);
        checkJoggingTimer();
        return;
    }
    const int magnitude = std::abs(speed);
    setVariable(GVarPlusDirection, speed > 0 ? 1 : -1);
    setVariable(GVarPlusSpeed, magnitude);
    m_joggingTimer.start(JogRefreshMs);
    // The time to reach the jog speed, ms.
    double time = jogSpeed(2) / jog_acceleration(2) * 1000.0;
    // A jog acceleration of 0 makes the quotient infinite, or NaN if the speed is 0 too. Without
    // this test boundedWord would turn infinity into a ramp of 2000000000 ms. Speed 50 and
    // acceleration 200 give 250 ms.
    if (!std::isfinite(time)) {
        qDebug() << "ZelCNC::axisPlusJog: no jog acceleration of Z; acceleration time 0";
        time = 0.0;
    }
    sendExtVariable(GVarPlusAccelerationTime, boundedWord(time, JogWordLimit));
    sendExtVariable(GVarPlusSpeed, magnitude);
    // The direction goes last, after the time and speed that belong to it. Minus is sent as 255,
    // the byte form of -1, while the local variable keeps -1 because sendJogging multiplies by it.
    sendExtVariable(GVarPlusDirection, speed > 0 ? 1 : 255);
}

void ZelCNC::checkJogBorder()
{
    int inside = 0;
    for (int n = 0; n < Axes; ++n) {
        const int demand = jogVelocities[size_t(n)];
        if (demand != 0 && ((border_jog_mask >> n) & 1) && inJogBorder(n, demand))
            inside |= 1 << n;
    }
    // Only a newly entered zone triggers a frame, not each call inside it. If X was inside (1) and
    // Y joins (3), the new bit is 2 and one send follows, in which sendJogging works out the
    // slower speed.
    const bool entered = (inside & ~m_jogBorderInside) != 0;
    m_jogBorderInside = inside;
    if (entered)
        sendJogging(0);
}

// The narrow frame has 13 bytes and the wide one 14, with a fifth speed byte. Codes from 32 up
// take the wide form whatever the firmware.
void ZelCNC::sendStepMove(unsigned char axisByte, double speedWord, double accelerationWord,
                          double distance)
{
    const bool wide = firmwareVersion() >= WideStepFirmware || axisByte >= PlusAxis;
    QByteArray payload;
    if (wide) {
        // This limit exceeds 32 bits, so the speed is split into its low word and a high byte. A
        // speed of 300 * TwoPow24, or 0x12C000000, is sent as 0x2C000000 and then 1.
        const double limit = 1023.0 * TwoPow24;
        const qint64 speed =
            std::isnan(speedWord) ? 0 : qint64(std::trunc(qBound(-limit, speedWord, limit)));
        putWord(payload, qint32(quint32(quint64(speed) & 0xFFFFFFFFu)));
        payload.append(char(quint8(quint64(speed) >> 32)));
    } else {
        putWord(payload, boundedWord(speedWord, 15.0 * TwoPow24));
    }
    // 125 * TwoPow24 is 2097152000, still within a signed 32-bit word; a factor of 128 would no
    // longer fit.
    putWord(payload, boundedWord(accelerationWord, 125.0 * TwoPow24));
    payload.append(char(axisByte));
    // The distance is in 1/256 of a pulse, so one step can cover about 8.39 million pulses.
    putWord(payload, boundedWord(distance, 2147483647.0));
    send2device(MainBoard, 0, wide ? WideStepMoveCommand : StepMoveCommand,
                reinterpret_cast<unsigned char *>(payload.data()), quint8(payload.size()));
}

void ZelCNC::startStepWatchdog(double move)
{
    // With inch display the move is taken as inches: 0.5 counts as 12.7 mm and gets the long time,
    // while 5 on a metric display gets the short one.
    const double mm = std::fabs(move) * (inchDisplay() != 0 ? 25.4 : 1.0);
    m_xPendantMoveTimer.start(mm < LongStepMm ? ShortStepWatchdogMs : LongStepWatchdogMs);
}

void ZelCNC::axisPlusStep(unsigned char axis, double move, bool fast)
{
    if (firmwareVersion() < PlusAxisStepFirmware) {
        qDebug() << "(firmwareVersion(" << firmwareVersion()
                 << ")<15.0455;  Skip AxisPlus PendantMove";
        return;
    }
    if (sensorErrorRaised(17) || sensorErrorRaised(18)) {
        qDebug() << "ZelCNC::cmdPendantMove: emergency button; no step of axis" << axis;
        return;
    }
    if (axisPlusBlocked(move > 0 ? 1 : (move < 0 ? -1 : 0))) {
        qDebug() << "BLOCKED:cmdPendantMove(uint8_t axis, double move)" << axis << move;
        return;
    }
    if (m_workStatus != 0) {
        kmessage(tr("Jog motion blocked while g-code running."), 1);
        return;
    }
    // The variable holds a speed per minute, and the step needs it per second. Below 0.1 it counts
    // as unset, and the faster of Z's rapid and jog speeds is used.
    double speed = getFVariable(GVarPlusJogSpeed) / 60.0;
    if (speed < 0.1) {
        const double z = getFVariable(GVarJogSpeedZ);
        speed = qMax(rapidSpeed(2), convertSpeed(2, z > 0.01 ? z : getFVariable(GVarJogSpeed)));
    }
    const axis_plus_cfg_t &plus = axes_plus[0];
    double a = plus.plus_acceleration;
    if (a < 0.001)
        a = acceleration(2);
    const double mm = std::fabs(move) * (inchDisplay() != 0 ? 25.4 : 1.0);
    // Very short steps start more gently: 0.05 mm uses a tenth of the acceleration, 0.005 mm a
    // hundredth. From 0.1 mm on it is unchanged.
    if (mm < 0.001)
        a /= 1000.0;
    else if (mm < 0.01)
        a /= 100.0;
    else if (mm < 0.1)
        a /= 10.0;
    if (fast)
        a *= 4.0;
    const double pulses = plus.plus_pulses_per_unit;
    sendStepMove(axis, boardSpeedWord(speed, pulses), boardAccelerationWord(a, pulses),
                 pulses * move * 256.0);
    startStepWatchdog(move);
}

// Axis numbers are 1 to 8 here, while the rest of the jog code counts from 0; codes from 32 up
// belong to the additional axis. The move passes the blocking, job, limit and border checks before
// it is sent.
void ZelCNC::cmdPendantMove(unsigned char axis, double move, bool fast, bool force)
{
    if (axis >= PlusAxis) {
        axisPlusStep(axis, move, fast);
        return;
    }
    if (axis < 1 || axis > Axes) {
        qDebug() << "ZelCNC::cmdPendantMove: wrong axis:" << axis;
        return;
    }
    const int n = axis - 1;
    double speed = fast ? maxSpeed(n) : rapidSpeed(n);
    move = convertAxis(n, move);
    int directions[9] = {};
    directions[n] = move > 0 ? 1 : (move < 0 ? -1 : 0);
    if (isMotionBlocked(directions)) {
        qDebug() << "BLOCKED:cmdPendantMove(uint8_t axis, double move)" << axis << move;
        return;
    }
    const int state = getIVariable(GVarBoardState);
    if (m_workStatus != 0) {
        if (state == BoardPaused) {
            // In a pause only X and Z accept a step, as an extended variable in thousandths: 0.5
            // is sent as 500. This way starts no watchdog.
            if (n == 0 || n == 2) {
                const unsigned short code = n == 0 ? PausedStepX : PausedStepZ;
                const int value = iround(1000.0 * move);
                qDebug() << "PENDANT-THREAD::" << axis << move << "DATA=" << code << value;
                sendExtVariable(code, value);
            }
        } else {
            kmessage(tr("Jog motion blocked while g-code running."), 1);
        }
        return;
    }
    // In diameter mode a step of 2 is a travel of 1. Halving it before the limit check lets that
    // check work with the real travel.
    if (n == 0 && machineType() == 1 && latheXDiameter())
        move *= 0.5;
    // A new step is dropped while the board is still making one, unless it is forced or
    // step_jog_count is set.
    if (!force && state == BoardStepMove && !step_jog_count)
        return;
    // A step ends on the soft limit it would cross; at the limit it does not go out.
    const double within = stepWithinWorkingArea(n, move);
    if (within != move) {
        qDebug() << "ZelCNC::cmdPendantMove: step of axis" << axis << move << "ends on the limit:"
                 << within;
        kmessage(tr("Soft Limits Stop"), 1);
        const double pulses = axisDimension(n);
        // Less than half a pulse of remaining way counts as standing on the limit already.
        if (std::fabs(within * pulses) < 0.5)
            return;
        move = within;
    }
    // The zone is judged where the step begins, and the speed then holds for the whole step.
    if (jogSlowDownApplies(n, move)) {
        speed *= border_slow_down[size_t(n)];
        if (speed > JogWordLimit || speed < 0)
            speed = maxSpeed(n);
    } else if (speed > JogWordLimit) {
        speed = maxSpeed(n);
    }
    const double pulses = axisDimension(n);
    const double a = boardAccelerationWord(acceleration(n), pulses) * (fast ? 4.0 : 1.0);
    // The board receives the axis counted from 0, whereas the additional axis goes out under its
    // unchanged code.
    sendStepMove(quint8(n), boardSpeedWord(speed, pulses), a, pulses * move * 256.0);
    startStepWatchdog(move);
}

void ZelCNC::cmdXPendantMove(unsigned char axis, double move, double speed, double step)
{
    qDebug() << "ZelCNC::cmdXPendantMove" << axis << move << speed << step;
    // Forced, so the step goes out even while the board is still busy with the previous one.
    cmdPendantMove(axis, move, true, true);
}

void ZelCNC::testXPendantMove()
{
    // A board still in the step state when this check runs has the step ended by stopProgram. The
    // timer is stopped in either case, so the check does not repeat.
    if (getIVariable(GVarBoardState) == BoardStepMove) {
        qDebug().noquote() << "ZelCNC::testXPendantMove()   41 ??";
        stopProgram(StepWatchdogStopReason);
    }
    m_xPendantMoveTimer.stop();
}

// Key jogging, the start and stop slots, the jog hot keys and the head boards' height jog.

static const int GVarLatchSpeed = 9660;
static const int GVarDistanceMode = 4003;
static const int GVarPlcJogSpeed = 7605;
static const int GVarPlcJogSpeed2 = 7695;
static const int GVarHeadJogSpeed = 7009;
static const int GVarHeadJogEnable = 7101;
static const unsigned short DcMotorZJog = 8972;
static const int StepJogStopReason = 33;
// X and Y steps from this size on run as a G91 G0 line.
static const double LongXYStep = 201.0;
static const char DistanceModeItem[] = "cnc-g-codes-interpreter-default-distance-mode";

// The relative rapid line of a step of axis 0..7 (Z has none), minus and plus.
static const char *const StepLines[Axes][2] = {
    {"G91G0X%8.4f", "G91G0X%1.4f"},
    {"G91G0 Y%8.4f", "G91G0 Y%8.4f"},
    {nullptr, nullptr},
    {"G91G0A%8.4f", "G91G0A%8.4f"},
    {"G91G0B%8.4f", "G91G0B%8.4f"},
    {"G91G0C%8.4f", "G91G0 C%8.4f"},
    {"G91G0U%8.4f", "G91G0 U%8.4f"},
    {"G91G0V%8.4f", "G91G0 V%8.4f"},
};

// The low 16 bits hold the plus keys and the high 16 the minus keys; axis 0 owns 0x00010001.
static quint32 heldKeyBits(int axis)
{
    return (1u << axis) | (1u << (axis + 16));
}

static void holdKey(quint32 &held, int axis, int dir)
{
    // Both bits go first, so an opposite key replaces the former one and direction 0 is a release.
    held &= ~heldKeyBits(axis);
    if (dir > 0)
        held |= 1u << axis;
    else if (dir < 0)
        held |= 1u << (axis + 16);
}

static int signOf(int v)
{
    return v > 0 ? 1 : (v < 0 ? -1 : 0);
}

bool ZelCNC::dcMotorZ() const
{
    return machineType() == 2 && thc_dc_control != 0;
}

// The inverse of the scaling in sendJogging: speed 20 with a jog speed of 50 and sign -1 gives
// about -13107, which that method turns back into -20. Both must use the same jogSpeed.
int ZelCNC::jogDemand(int axis, double speed, int sign)
{
    const double jog = jogSpeed(axis);
    if (jog < 1e-6) {
        qDebug() << "ZelCNC::jogDemand: no jog speed of axis" << axis << "; demand 0";
        return 0;
    }
    return boundedWord(speed / jog * FullDemand * sign, 2147483647.0);
}

void ZelCNC::keyJog(int axis, int dir)
{
    if (axis < 0 || axis >= Axes)
        return;
    const int sign = signOf(dir);
    if (axis == 2 && dcMotorZ()) {
        // This Z drive takes a signed output value and not a demand: 50 percent with an override
        // of 80 gives 1638. Nothing enters jogVelocities, so m_dcMotorZJogging is the only record
        // that it is running.
        const int d = iround(getFVariable(GVarThcJogPercent) * 4095.0 *
                             getFVariable(GVarJogOverride) / 10000.0);
        sendExtVariable(DcMotorZJog, sign * d);
        m_dcMotorZJogging = sign != 0;
        return;
    }
    holdKey(jogHeldKeys, axis, sign);
    if (sign == 0) {
        setJogging(axis, 0);
        return;
    }
    // Without a jog speed no demand moves the axis, and the speeds below divide by it.
    if (jogSpeed(axis) < 1e-6) {
        qDebug() << "ZelCNC::keyJog: no jog speed of axis" << axis << "; demand 0";
        setJogging(axis, 0);
        return;
    }
    int demand = 0;
    const int proc = getPLCProc();
    if (proc == 15 || proc == 60) {
        double speed = convertSpeed(axis, getFVariable(GVarPlcJogSpeed));
        if (axis == 2 && thc_z_jog_speed_source == 1)
            speed = rapidSpeed(2);
        else if (axis == 2 && thc_z_jog_speed_source == 2)
            speed = jogSpeed(2);
        // A speed under 0.1 counts as unset, and the next source is tried, ending with the feed
        // speed.
        if (speed < 0.1)
            speed = convertSpeed(axis, getFVariable(GVarPlcJogSpeed2));
        if (speed < 0.1)
            speed = feedSpeed(axis);
        demand = jogDemand(axis, speed, sign);
        if (axis == 2)
            demand = iround(getFVariable(GVarThcJogPercent) * demand / 100.0);
    } else if ((jogCtrlMode || ctrlKeyHeld) && ctrl_jog_enabled) {
        // These speeds are percentages of the jog speed, so 25 gives about 8191. Ctrl is tested
        // first and wins when both keys are held.
        demand = sign * ctrl_jog_speed * FullDemand / 100;
    } else if ((jogShiftMode || shiftKeyHeld) && shift_jog_enabled) {
        demand = sign * shift_jog_speed * FullDemand / 100;
    } else {
        demand =
            boundedWord(getFVariable(GVarJogOverride) * FullDemand * sign / 100.0, 2147483647.0);
    }
    setJogging(axis, demand);
}

// Runs at a given speed, without the override or the Ctrl and Shift speeds. Speeds that are too
// small fall through to the two variables and at last to the feed speed; direction 0 yields demand
// 0.
void ZelCNC::keyJogLocked(int axis, int dir, double speed0)
{
    if (axis < 0 || axis >= Axes)
        return;
    holdKey(jogHeldKeys, axis, dir);
    double speed = convertSpeed(axis, speed0);
    if (speed < 0.01)
        speed = convertSpeed(axis, getFVariable(GVarPlcJogSpeed));
    if (speed < 0.01)
        speed = convertSpeed(axis, getFVariable(GVarPlcJogSpeed2));
    if (speed < 0.1)
        speed = feedSpeed(axis);
    setJogging(axis, jogDemand(axis, speed, signOf(dir)));
}

bool ZelCNC::jogStartAllowed(const int *directions)
{
    int d[9] = {};
    // The caller's array has only Axes entries, while isMotionBlocked is given nine; the rest stay
    // 0.
    std::copy(directions, directions + Axes, d);
    if (isMotionBlocked(d))
        return false;
    return getFVariable(GVarJogRefused) == 0.0;
}

void ZelCNC::xJogLockedStart(int dir)
{
    const int d[Axes] = {signOf(dir)};
    // Direction 0 is ignored and is not a stop; the latch is released by xJogLockedStop.
    if (dir == 0 || !jogStartAllowed(d))
        return;
    // While the latch is set, jogAxisStart repeats the latched speed for X, and a loss of
    // activation leaves the axis running.
    jogLatchX = true;
    keyJogLocked(0, signOf(dir), getFVariable(GVarLatchSpeed));
}

void ZelCNC::yJogLockedStart(int dir)
{
    const int d[Axes] = {0, signOf(dir)};
    if (dir == 0 || !jogStartAllowed(d))
        return;
    jogLatchY = true;
    keyJogLocked(1, signOf(dir), getFVariable(GVarLatchSpeed));
}

void ZelCNC::xJogLockedStop()
{
    jogLatchX = false;
    jogHeldKeys &= ~heldKeyBits(0);
    setJogging(0, 0);
}

void ZelCNC::yJogLockedStop()
{
    jogLatchY = false;
    jogHeldKeys &= ~heldKeyBits(1);
    setJogging(1, 0);
}

void ZelCNC::makeJogStep(const QString &text)
{
    if (notReady) {
        qDebug() << "ZelCNC::makeJogStep: not ready;" << text << "not run";
        return;
    }
    // The step leaves the interpreter in G91; the board reports it back, and a later MDI
    // line or job without its own G90 would then run incremental.
    const int before = getIVariable(GVarDistanceMode);
    QStringList lines{text};
    if (before != 91)
        lines << QStringLiteral("G90");
    directRun(&lines);
    if (getIVariable(GVarDistanceMode) != before) {
        setItem(QLatin1String(DistanceModeItem), before != 91 ? 1.0 : 0.0);
        setGVariable(GVarDistanceMode, before != 91 ? 91 : 90);
    }
}

// Unlike in axisPlusStep, the speed stays per minute here: override 50 and a setting of 1200 give
// 600. Z's jog speed is per second, hence the factor 60 in the fallback. Without the fallback a
// setting of 0 reaches axisPlusJog as a stop.
void ZelCNC::plusAxisJogStart(int sign, bool zJogSpeedFallback)
{
    if (getFVariable(GVarJogRefused) != 0.0)
        return;
    if (!isJogUnlimited()) {
        cmdPendantMove(PlusAxis, sign * getJogStepSize(), false, false);
        return;
    }
    const double override = getFVariable(GVarJogOverride);
    int speed =
        boundedWord(std::trunc(override * getFVariable(GVarPlusJogSpeed) / 100.0), 2147483647.0);
    if (zJogSpeedFallback && speed <= 0)
        speed = boundedWord(override * jogSpeed(2) * 60.0 / 100.0, 2147483647.0);
    axisPlusJog(sign * speed);
}

void ZelCNC::jogAxisStart(int axis, int sign)
{
    // A latched axis comes first: its key changes the direction at the latched speed, whatever
    // step size is set.
    if ((axis == 0 && jogLatchX) || (axis == 1 && jogLatchY)) {
        keyJogLocked(axis, sign, getFVariable(GVarLatchSpeed));
        return;
    }
    if (axis == 2 && isAxisPlusUsing()) {
        plusAxisJogStart(sign, true);
        return;
    }
    int d[Axes] = {};
    d[axis] = sign;
    if (!jogStartAllowed(d))
        return;
    if (isJogUnlimited()) {
        keyJog(axis, sign);
        return;
    }
    const double step = getJogStepSize();
    // Z has to take this branch at any step size, since its StepLines entries are null and cannot
    // serve as a format. X and Y take it below 201; other axes run as a G-code line.
    if (axis == 2 || (axis < 2 && step < LongXYStep)) {
        cmdPendantMove(quint8(axis + 1), sign * step, false, false);
        return;
    }
    // The index is 0 for minus and 1 for plus. Axis 3 with sign -1 and step 5 gives "G91G0A
    // -5.0000".
    makeJogStep(QString::asprintf(StepLines[axis][sign > 0], sign * step));
}

void ZelCNC::jogXYStart(int signX, int signY)
{
    const int d[Axes] = {signX, signY};
    // Both directions are checked together, so if one is refused neither axis starts.
    if (!jogStartAllowed(d))
        return;
    if (isJogUnlimited()) {
        keyJog(0, signX);
        keyJog(1, signY);
        return;
    }
    const double step = getJogStepSize();
    if (step < LongXYStep) {
        cmdPendantMove(1, signX * step, false, false);
        cmdPendantMove(2, signY * step, false, false);
        return;
    }
    // One line moves both axes together, where the short step above sends a separate command for
    // each.
    makeJogStep(QString::asprintf("G91G0X%8.4f Y%8.4f", signX * step, signY * step));
}

void ZelCNC::xminusJogStart()
{
    jogAxisStart(0, -1);
}
void ZelCNC::xplusJogStart()
{
    jogAxisStart(0, 1);
}
void ZelCNC::yminusJogStart()
{
    jogAxisStart(1, -1);
}
void ZelCNC::yplusJogStart()
{
    jogAxisStart(1, 1);
}
void ZelCNC::xyminusJogStart()
{
    jogXYStart(-1, -1);
}
void ZelCNC::xyplusJogStart()
{
    jogXYStart(1, 1);
}
void ZelCNC::xminusyplusJogStart()
{
    jogXYStart(-1, 1);
}
void ZelCNC::xplusyminusJogStart()
{
    jogXYStart(1, -1);
}
void ZelCNC::zminusJogStart()
{
    jogAxisStart(2, -1);
}
void ZelCNC::zplusJogStart()
{
    jogAxisStart(2, 1);
}
void ZelCNC::aminusJogStart()
{
    jogAxisStart(3, -1);
}
void ZelCNC::aplusJogStart()
{
    jogAxisStart(3, 1);
}
void ZelCNC::bminusJogStart()
{
    jogAxisStart(4, -1);
}
void ZelCNC::bplusJogStart()
{
    jogAxisStart(4, 1);
}
void ZelCNC::cminusJogStart()
{
    jogAxisStart(5, -1);
}
void ZelCNC::cplusJogStart()
{
    jogAxisStart(5, 1);
}
void ZelCNC::uminusJogStart()
{
    jogAxisStart(6, -1);
}
void ZelCNC::uplusJogStart()
{
    jogAxisStart(6, 1);
}
void ZelCNC::vminusJogStart()
{
    jogAxisStart(7, -1);
}
void ZelCNC::vplusJogStart()
{
    jogAxisStart(7, 1);
}

void ZelCNC::jogAxesStop(std::initializer_list<int> axes)
{
    // By default the release of a key lets a step run to its end; only
    // stop_step_jogging_on_release cuts it short.
    if (!isJogUnlimited()) {
        if (stop_step_jogging_on_release)
            stopProgram(StepJogStopReason);
        return;
    }
    for (int axis : axes) {
        jogHeldKeys &= ~heldKeyBits(axis);
        setJogging(axis, 0);
    }
}

void ZelCNC::jogAxisStop(int axis)
{
    jogAxesStop({axis});
}

void ZelCNC::xJogStop()
{
    jogAxisStop(0);
}
void ZelCNC::yJogStop()
{
    jogAxisStop(1);
}
void ZelCNC::aJogStop()
{
    jogAxisStop(3);
}
void ZelCNC::bJogStop()
{
    jogAxisStop(4);
}
void ZelCNC::cJogStop()
{
    jogAxisStop(5);
}
void ZelCNC::uJogStop()
{
    jogAxisStop(6);
}
void ZelCNC::vJogStop()
{
    jogAxisStop(7);
}
void ZelCNC::xyJogStop()
{
    jogAxesStop({0, 1});
}

void ZelCNC::zJogStop()
{
    if (isAxisPlusUsing()) {
        hJogStop();
        return;
    }
    // Goes through keyJog, not setJogging, because a DC motor Z has no stored demand and needs its
    // own zero sent.
    if (isJogUnlimited())
        keyJog(2, 0);
    else if (stop_step_jogging_on_release)
        stopProgram(StepJogStopReason);
}

void ZelCNC::xyzJogStop()
{
    jogAxesStop({0, 1});
    // Only the continuous jog needs a separate stop for Z; in step mode the call above has already
    // dealt with the release.
    if (isJogUnlimited())
        keyJog(2, 0);
}

void ZelCNC::hplusJogStart()
{
    qDebug() << "ZelCNC::hplusJogStart";
    plusAxisJogStart(1, false);
}

void ZelCNC::hminusJogStart()
{
    qDebug() << "ZelCNC::hminusJogStart";
    plusAxisJogStart(-1, false);
}

void ZelCNC::fplusJogStart()
{
    qDebug() << "ZelCNC::fplusJogStart";
    plusAxisJogStart(1, true);
}

void ZelCNC::fminusJogStart()
{
    qDebug() << "ZelCNC::fminusJogStart";
    plusAxisJogStart(-1, true);
}

void ZelCNC::hJogStop()
{
    axisPlusJog(0);
    m_joggingTimer.stop();
}

void ZelCNC::fJogStop() {}

// Keys 1 to 6 can be remapped: with jog_key_left at 2, the left key jogs X+. Keys 7 to 10 stand
// for themselves, and 0 marks a key without a direction.
int ZelCNC::jogHotCode(int key) const
{
    switch (key) {
    case 1:
        return jog_key_left;
    case 2:
        return jog_key_right;
    case 3:
        return jog_key_down;
    case 4:
        return jog_key_up;
    case 5:
        return jog_key_pgdown;
    case 6:
        return jog_key_pgup;
    default:
        return key >= 7 && key <= 10 ? key : 0;
    }
}

void ZelCNC::jogHotkey(int key)
{
    // Direction codes 1..10: X-, X+, Y-, Y+, Z-, Z+, A-, A+, B-, B+.
    const int code = jogHotCode(key);
    if (code < 1 || code > 10)
        return;
    // The codes come in pairs, minus first: code 4 gives axis 1 and plus, code 5 gives axis 2 and
    // minus.
    const int axis = (code - 1) / 2;
    const int sign = code % 2 == 0 ? 1 : -1;
    ++jogHotStarts;
    jogAxisStart(axis, sign);
}

void ZelCNC::jogHotStop(int key)
{
    lastJogHotStop = key;
    const int code = jogHotCode(key);
    if (code < 1 || code > 10)
        return;
    const int axis = (code - 1) / 2;
    // Z needs its own stop because the additional axis or the DC motor may be running in its
    // place.
    if (axis == 2)
        zJogStop();
    else
        jogAxisStop(axis);
}

// Starting a moving axis again in its present direction works out its demand anew, so a changed
// override or speed takes effect while the key is held.
void ZelCNC::repeatJogHotKey()
{
    for (int axis = 0; axis < 6; ++axis) {
        const int demand = jogVelocities[size_t(axis)];
        if (demand != 0)
            jogAxisStart(axis, signOf(demand));
    }
}

// Once another window has the focus the key release may not arrive here, so held keys are treated
// as released. Latched axes run on, as do demands without a held key.
void ZelCNC::applicationStateChanged(Qt::ApplicationState state)
{
    if (state == Qt::ApplicationActive)
        return;
    // The DC motor jog returns from keyJog before its key is recorded, so the loop below cannot
    // find it.
    if (m_dcMotorZJogging)
        keyJog(2, 0);
    for (int axis = 0; axis < Axes; ++axis) {
        if ((axis == 0 && jogLatchX) || (axis == 1 && jogLatchY))
            continue;
        if (!(jogHeldKeys & heldKeyBits(axis)))
            continue;
        qDebug() << "ZelCNC: activation lost; jog key of axis" << axis << "released";
        jogHeldKeys &= ~heldKeyBits(axis);
        setJogging(axis, 0);
    }
}

void ZelCNC::multidevJogZ(const QString &dir)
{
    const double speed = getFVariable(GVarHeadJogSpeed);
    if (dir == QLatin1String("up")) {
        // Each enabled head gets its variable set before the upward jog starts; head i is enabled
        // by variable 7101 + i. The way down does without this, and any other text stops the jog.
        for (int i = 0; i < multidevCount(); ++i) {
            if (getFVariable(GVarHeadJogEnable + i) != 0.0)
                multidev(i)->setVariableX(5, 3, 0);
        }
        dev_thcJog(iround(speed));
    } else if (dir == QLatin1String("down")) {
        dev_thcJog(iround(-speed));
    } else {
        dev_thcJog(0);
    }
}
