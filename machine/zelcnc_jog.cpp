// Jogging: the jog velocity stream to the board (device command 109) with its demand filter and
// 500 ms refresh, the step moves (device commands 40 and 44) with their watchdog, the slow-down
// zone in front of the soft limits, the stop of every jogging axis on an alarm or a lost link,
// the jog speeds and accelerations, and the additional axis's jog through extended board
// variables. GUI thread.
#include <machine/zelcnc.h>

#include <core/kmessage.h>
#include <core/numeric.h>

#include <QDebug>
#include <QtEndian>
#include <cmath>
#include <cstdlib>

static const unsigned char MainBoard = 2;
static const unsigned char JogVelocityCommand = 109;
static const unsigned char StepMoveCommand = 40;
static const unsigned char WideStepMoveCommand = 44;
static const int JogRefreshMs = 500;
static const int ShortStepWatchdogMs = 700;
static const int LongStepWatchdogMs = 7000;
static const int StepWatchdogStopReason = 199;
static const int Axes = 8;
static const int FullDemand = 32767;

static const int GVarMachinePosition = 5021;
static const int GVarJogStep = 5522;
static const int GVarSlowDownOff = 5525;
static const int GVarBoardState = 6060;
static const int GVarThcJogPercent = 7024;
static const int GVarJogSpeed = 7050; // 7051 + n: axis n
static const int GVarJogSpeedZ = 7053;
static const int GVarStepMode = 7070;
static const int GVarPlusJogSpeed = 8060;
static const int GVarPlusDirection = 8340;
static const int GVarPlusSpeed = 8341;
static const int GVarPlusAccelerationTime = 8342;

static const int BoardPaused = 22;
static const int BoardStepMove = 41;
static const int BoardJogging = 109;

static const double WideStepFirmware = 15.0345;
static const double PlusAxisStepFirmware = 15.0445;
static const unsigned char PlusAxis = 32;
static const double TwoPow24 = 16777216.0;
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

static void putWord(QByteArray &bytes, qint32 value)
{
    char le[4];
    qToLittleEndian<qint32>(value, le);
    bytes.append(le, 4);
}

double ZelCNC::boardSpeedWord(double speed, double pulses) const
{
    return speed * pulses * controllerCycleTime() * TwoPow24;
}

double ZelCNC::boardAccelerationWord(double acceleration, double pulses) const
{
    const double t = controllerCycleTime();
    return acceleration * pulses * t * t * TwoPow24;
}

qint32 ZelCNC::boundedWord(double word, double limit)
{
    if (std::isnan(word))
        return 0;
    return iround(qBound(-limit, word, limit));
}

double ZelCNC::jogSpeed(int axis)
{
    if (axis >= 0 && axis < Axes) {
        const double own = getFVariable(GVarJogSpeed + 1 + axis);
        if (own > 0.01)
            return convertSpeed(axis, own);
    }
    return convertSpeed(axis, getFVariable(GVarJogSpeed));
}

void ZelCNC::setJogAcceleration(int axis, double value)
{
    if (axis < 0 || axis > 8) {
        qDebug() << "ZelCNC::setJogAcceleration: wrong axis:" << axis;
        return;
    }
    accelerations[size_t(9 + axis)] = value;
}

bool ZelCNC::isJogUnlimited()
{
    return std::fabs(getFVariable(GVarJogStep)) < 1e-6 || getFVariable(GVarStepMode) == 0.0;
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

void ZelCNC::sendAxisPlusLimits()
{
    sendExtVariable(PlusAxisMaximum, 2000000000);
    sendExtVariable(PlusAxisMinimum, -2000000000);
}

bool ZelCNC::inJogBorder(int axis, double direction)
{
    const double position = getFVariable(GVarMachinePosition + axis);
    const double border = border_jog_distance[size_t(axis)];
    return (direction < 0 && position < softLimitMin(axis) + border) ||
           (direction > 0 && position > softLimitMax(axis) - border);
}

bool ZelCNC::jogSlowDownApplies(int axis, double direction)
{
    if (getFVariable(GVarSlowDownOff) != 0.0 || soft_limit_control == 0)
        return false;
    if (!((soft_limit_axes_mask >> axis) & 1) || !((border_jog_mask >> axis) & 1))
        return false;
    return inJogBorder(axis, direction);
}

qint32 ZelCNC::jogVelocityWord(int axis, double v, double factor)
{
    double word = boardSpeedWord(v, axisDimension(axis)) * factor;
    if (ecat_enabled)
        word *= EtherCatVelocityFactor;
    return boundedWord(word, JogWordLimit);
}

qint32 ZelCNC::emergencyDecelerationWord(int axis)
{
    const double own = emergency_deceleration[size_t(axis)];
    const double a = own > 0.0 ? convertAcceleration(axis, own) : acceleration(axis);
    return boundedWord(boardAccelerationWord(a, axisDimension(axis)), JogWordLimit);
}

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
    if (m_joggingTimer.isActive())
        sendJogging(0);
}

void ZelCNC::sendJogging(quint8 addMask)
{
    if (isAxisPlusUsing() && getFVariable(GVarPlusDirection) != 0.0) {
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
        QByteArray payload(1, char(mask));
        if (isMotionBlocked(directions)) {
            for (int n = 0; n < Axes; ++n) {
                if (!((mask >> n) & 1))
                    continue;
                jogVelocities[size_t(n)] = 0;
                putWord(payload, 0);
                putWord(payload, emergencyDecelerationWord(n));
            }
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
            const double v = qBound(-limit, demand * speed / FullDemand, limit);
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
    if (velocity == 0 && demand == 0 && getIVariable(GVarBoardState) != BoardJogging)
        return;
    const auto bit = [this](unsigned code) { return sensorErrorRaised(code); };
    int v = velocity;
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
    demand = v;
    if (v != 0)
        m_joggingTimer.start(JogRefreshMs);
    else
        checkJoggingTimer();
    sendJogging(quint8(1u << axis));
}

void ZelCNC::keyJogStop()
{
    jogHeldKeys = 0;
    m_joggingTimer.stop();
    for (int n = 0; n < Axes; ++n) {
        jogVelocities[size_t(n)] = 0;
        sendJogging(quint8(1u << n));
    }
}

void ZelCNC::sendAlarmStopJogging(int reason)
{
    Q_UNUSED(reason);
    if (m_workStatus != 0)
        return;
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

void ZelCNC::stopJoggingOnLinkLoss()
{
    jogVelocities.fill(0);
    jogHeldKeys = 0;
    jogLatchX = jogLatchY = false;
    setVariable(GVarPlusDirection, 0);
    setVariable(GVarPlusSpeed, 0);
    m_joggingTimer.stop();
}

void ZelCNC::axisPlusJog(int speed)
{
    const bool collision = sensorErrorRaised(6) || sensorErrorRaised(47);
    const bool emergency = sensorErrorRaised(17) || sensorErrorRaised(18);
    const bool moves = speed > 0 || (speed < 0 && !collision);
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
    if (!std::isfinite(time)) {
        qDebug() << "ZelCNC::axisPlusJog: no jog acceleration of Z; acceleration time 0";
        time = 0.0;
    }
    sendExtVariable(GVarPlusAccelerationTime, boundedWord(time, JogWordLimit));
    sendExtVariable(GVarPlusSpeed, magnitude);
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
    const bool entered = (inside & ~m_jogBorderInside) != 0;
    m_jogBorderInside = inside;
    if (entered)
        sendJogging(0);
}

void ZelCNC::sendStepMove(unsigned char axisByte, double speedWord, double accelerationWord,
                          double distance)
{
    const bool wide = firmwareVersion() >= WideStepFirmware || axisByte >= PlusAxis;
    QByteArray payload;
    if (wide) {
        const double limit = 1023.0 * TwoPow24;
        const qint64 speed =
            std::isnan(speedWord) ? 0 : qint64(std::trunc(qBound(-limit, speedWord, limit)));
        putWord(payload, qint32(quint32(quint64(speed) & 0xFFFFFFFFu)));
        payload.append(char(quint8(quint64(speed) >> 32)));
    } else {
        putWord(payload, boundedWord(speedWord, 15.0 * TwoPow24));
    }
    putWord(payload, boundedWord(accelerationWord, 125.0 * TwoPow24));
    payload.append(char(axisByte));
    putWord(payload, boundedWord(distance, 2147483647.0));
    send2device(MainBoard, 0, wide ? WideStepMoveCommand : StepMoveCommand,
                reinterpret_cast<unsigned char *>(payload.data()), quint8(payload.size()));
}

void ZelCNC::startStepWatchdog(double move)
{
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
    if (n == 0 && machineType() == 1 && latheXDiameter())
        move *= 0.5;
    if (!force && state == BoardStepMove && !step_jog_count)
        return;
    if (jogSlowDownApplies(n, move)) {
        speed *= border_slow_down[size_t(n)];
        if (speed > JogWordLimit || speed < 0)
            speed = maxSpeed(n);
    } else if (speed > JogWordLimit) {
        speed = maxSpeed(n);
    }
    const double pulses = axisDimension(n);
    const double a = boardAccelerationWord(acceleration(n), pulses) * (fast ? 4.0 : 1.0);
    sendStepMove(quint8(n), boardSpeedWord(speed, pulses), a, pulses * move * 256.0);
    startStepWatchdog(move);
}

void ZelCNC::cmdXPendantMove(unsigned char axis, double move, double speed, double step)
{
    qDebug() << "ZelCNC::cmdXPendantMove" << axis << move << speed << step;
    cmdPendantMove(axis, move, true, true);
}

void ZelCNC::testXPendantMove()
{
    if (getIVariable(GVarBoardState) == BoardStepMove) {
        qDebug().noquote() << "ZelCNC::testXPendantMove()   41 ??";
        stopProgram(StepWatchdogStopReason);
    }
    m_xPendantMoveTimer.stop();
}
