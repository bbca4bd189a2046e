// Machine alarms: the numbered sensor errors with their reactions (handlers, alarm list, jog
// and program stops, homing flags), the board's alarm packets, the motion blockings, the
// devices' exception counts and the input events the board watches.
#include <machine/machineshared.h>
#include <machine/zelcnc.h>

#include <core/kmessage.h>
#include <machine/zelalarmviewbase.h>
#include <machine/zelguineighbours.h>
#include <motion/devdrive.h>

#include <QDebug>
#include <QStringList>
#include <algorithm>
#include <initializer_list>
#include <iterator>

static const int HomingFlag = 7391; // x; y to w follow
static const int JoggedAxes = 6;
static const int AxisX = 0;
static const int AxisY = 1;
static const int AxisZ = 2;
// Stop reasons.
static const int AlarmStopReason = 8;
static const int CollisionStopReason = 9;
static const int EndSwitchStopReason = 10;
static const int BlockedStopReason = 13;
static const int SpindleStopReason = 22;
static const int BufferStopReason = 7;
// Reasons of the jog stops.
static const int JogStopEndSwitch = 1;
static const int JogStopEmergency = 2;
static const int JogStopCollision = 3;
static const int JogStopBlocked = 5;
// The board state of a move of the PLC (jogging is BoardJogging).
static const int BoardPlcMove = 28;
// Input event kinds.
static const quint8 EventTrigger = 2;
static const quint8 EventEmergencyStop = 4;
static const quint8 NoAction = 255;
static const unsigned TriggerSlots = 4;

// The sensor item whose handler a code runs, or null.
static const char *sensorOf(unsigned code)
{
    switch (code) {
    case 6:
    case 47:
        return "sensor-tip-shock";
    case 7:
        return "sensor-servo-not-ready-x";
    case 8:
        return "sensor-servo-not-ready-x2";
    case 9:
        return "sensor-servo-not-ready-y";
    case 10:
        return "sensor-servo-not-ready-z";
    case 11:
        return "sensor-servo-not-ready-a";
    case 12:
        return "sensor-servo-not-ready-b";
    case 13:
        return "sensor-servo-not-ready-c";
    case 14:
        return "sensor-coolant";
    case 15:
        return "sensor-air-pressure";
    case 16:
        return "sensor-oxygene-pressure";
    case 17:
    case 18:
        return "sensor-emergency-stop";
    case 19:
        return "sensor-gas-pressure";
    case 21:
        return "sensor-safety-switch";
    case 22:
        return "sensor-motor-short-circuit";
    case 23:
        return "sensor-spindle-not-ready";
    case 24:
        return "sensor-servo-not-ready-y2";
    case 31:
        return "sensor-servo-alarm";
    default:
        return nullptr;
    }
}

struct AxisSwitch {
    unsigned code;
    int axis;
    int direction;
};

// The end switches: the axis and the direction that runs into each.
static const AxisSwitch EndSwitches[] = {
    {0, 0, 1},  {1, 0, -1},  {2, 1, 1},  {3, 1, -1},  {4, 2, 1},  {5, 2, -1},
    {25, 3, 1}, {26, 3, -1}, {27, 4, 1}, {28, 4, -1}, {29, 5, 1}, {30, 5, -1},
};

static const AxisSwitch *endSwitch(unsigned code)
{
    for (const AxisSwitch &s : EndSwitches) {
        if (s.code == code)
            return &s;
    }
    return nullptr;
}

struct ServoNotReady {
    unsigned code;
    int axis;
    int jogStopReason;
};

static const ServoNotReady ServosNotReady[] = {
    {7, 0, 4}, {8, 0, 4}, {9, 1, 7}, {24, 1, 7}, {10, 2, 8}, {11, 3, 9}, {12, 4, 10}, {13, 5, 11},
};

// Codes 14, 15, 16, 19 and 21 stop a run with their own code as the reason.
static const char *processSensorText(unsigned code)
{
    switch (code) {
    case 14:
        return QT_TRANSLATE_NOOP("ZelCNC", "Coolant sensor deactivated.");
    case 15:
        return QT_TRANSLATE_NOOP("ZelCNC", "Air pressure sensor deactivated.");
    case 16:
        return QT_TRANSLATE_NOOP("ZelCNC", "Oxy pressure sensor deactivated.");
    case 19:
        return QT_TRANSLATE_NOOP("ZelCNC", "Gas pressure sensor deactivated.");
    case 21:
        return QT_TRANSLATE_NOOP("ZelCNC", "Safety switch activated.");
    default:
        return nullptr;
    }
}

static void alarmShown(int code, bool raised)
{
    ZelAlarmViewBase *alarms = zelGuiNeighbours().alarms;
    if (!alarms)
        return;
    if (raised)
        alarms->appendAlarm(code);
    else
        alarms->removeAlarm(code);
}

bool ZelCNC::sensorErrorRaised(unsigned code) const
{
    return code < 64 && (sensorErrorMask >> code) & 1u;
}

bool ZelCNC::hardLimitsIgnored()
{
    return getFVariable(HardLimitsIgnored) != 0.0;
}

void ZelCNC::setSenError(unsigned code)
{
    if (code > MaxSensorError || sensorErrorRaised(code))
        return;
    if (code == 22)
        kmessage(tr("Step motor short circuit detected!"), 1);
    if (code == 4 || code == 5 || code == 35)
        sendHControlStop();
    if (const char *sensor = sensorOf(code)) {
        const int index = sensorItemNames.indexOf(QLatin1String(sensor));
        if (index >= 0 && index < int(std::size(sensor_handlers)) &&
            !sensor_handlers[index].isEmpty())
            startSoftPLC(sensor_handlers[index]);
    }
    sensorErrorMask |= quint64(1) << code;
    setVariable(SensorErrorVariable + int(code), 1);
    setVariable(SensorErrorVariable, 1);
    alarmShown(int(code), true);

    const auto jogs = [this](int axis) { return jogVelocities[size_t(axis)] != 0; };
    bool anyJogs = false;
    for (int axis = 0; axis < JoggedAxes; ++axis)
        anyJogs = anyJogs || jogs(axis);
    // The operator hears why, then the jogging or the run stops.
    const auto stopJogging = [this](const QString &why, int reason) {
        kmessage(joined({why, tr("Jogging stopped!")}), 1);
        sendAlarmStopJogging(reason);
    };
    const auto stopRun = [this](const QString &why, int reason) {
        kmessage(joined({why, tr("Program stopped!")}), 1);
        stopProgram(reason);
    };
    const QString error = tr("Error:");

    if (const AxisSwitch *s = endSwitch(code)) {
        const int v = jogVelocities[size_t(s->axis)];
        if ((s->direction > 0 && v > 0) || (s->direction < 0 && v < 0))
            stopJogging(tr("End switch activated."), JogStopEndSwitch);
    }
    for (const ServoNotReady &servo : ServosNotReady) {
        if (servo.code != code)
            continue;
        if (jogs(servo.axis))
            sendAlarmStopJogging(servo.jogStopReason);
        setVariable(HomingFlag + servo.axis, 1);
        if (programRunning())
            stopRun(joined({error, tr("Servo driver not ready.")}), AlarmStopReason);
    }
    if (code == 17 || code == 18) {
        resetHomeFlags();
        if (anyJogs)
            stopJogging(tr("Emergency Button pressed."), JogStopEmergency);
        if (programRunning())
            stopRun(tr("Emergency Button pressed."), AlarmStopReason);
        if (xml_cfg.forced_homing_emergency)
            checkForcedHoming(true);
    }
    if (code == 31) {
        if (anyJogs)
            stopJogging(tr("Servo driver(s)  Alarm."), JogStopEmergency);
        if (programRunning())
            stopRun(tr("Servo driver(s) Alarm."), AlarmStopReason);
        resetHomeFlags();
    }
    if ((code == 6 || code == 47) && !hardLimitsIgnored()) {
        if (programRunning())
            stopRun(tr("Collision Alarm."), AlarmStopReason);
        if (jogs(AxisX) || jogs(AxisY) || jogVelocities[AxisZ] < 0)
            stopJogging(tr("Collision Alarm."), JogStopCollision);
        if (programRunning()) {
            stopRun(joined({error, code == 6 ? tr("Collision Alarm.") : tr("Collision Alarm(2).")}),
                    CollisionStopReason);
        }
    }
    if (!programRunning())
        return;
    if (endSwitch(code) && !hardLimitsIgnored()) {
        kmessage(joined({error, tr("End switch activated."), tr("Program stopped!")}), 1);
        qDebug() << "End-sensor-stopped" << code;
        stopProgram(EndSwitchStopReason);
    } else if (const char *text = processSensorText(code)) {
        stopRun(joined({error, tr(text)}), int(code));
    } else if (code == 23) {
        stopRun(joined({error, tr("Spindle driver not ready.")}), SpindleStopReason);
    }
}

void ZelCNC::clearSenError(unsigned code)
{
    if (code <= MaxSensorError) {
        sensorErrorMask &= ~(quint64(1) << code);
        setVariable(SensorErrorVariable + int(code), 0);
        setVariable(SensorErrorVariable, sensorErrorMask != 0 ? 1 : 0);
    }
    alarmShown(int(code), false);
}

void ZelCNC::sensorsErrorsReset()
{
    for (unsigned code = 0; code <= 63; ++code)
        clearSenError(code);
}

struct SensorBit {
    unsigned bit;
    unsigned code;
    // Homing flags set first: a bit per axis x to w.
    unsigned homing;
};

static const SensorBit SensorBits[] = {
    {0, 17, 0x1ff}, {1, 6, 0},     {2, 7, 0x01},  {3, 8, 0x01},  {4, 9, 0x02}, {5, 24, 0x02},
    {6, 10, 0x04},  {7, 11, 0x08}, {8, 12, 0x10}, {9, 13, 0x20}, {13, 15, 0},  {14, 19, 0},
    {15, 16, 0},    {16, 14, 0},   {17, 21, 0},   {18, 22, 0},   {19, 23, 0},  {20, 1, 0},
    {21, 0, 0},     {22, 3, 0},    {23, 2, 0},    {24, 5, 0},    {25, 4, 0},   {26, 26, 0},
    {27, 25, 0},    {28, 28, 0},   {29, 27, 0},   {30, 30, 0},   {31, 29, 0},  {38, 31, 0},
};

void ZelCNC::changeSenError(bool on, unsigned bit)
{
    for (const SensorBit &entry : SensorBits) {
        if (entry.bit != bit)
            continue;
        for (int axis = 0; axis < 9; ++axis) {
            if (entry.homing & (1u << axis))
                setVariable(HomingFlag + axis, 1);
        }
        if (on)
            setSenError(entry.code);
        else
            clearSenError(entry.code);
        return;
    }
}

void ZelCNC::checkAlarmMessage(unsigned char code, unsigned value)
{
    if (!programRunning())
        return;
    switch (code) {
    case 'B':
        kmessage(tr("Command Buffer empty. Execution terminated."), 1);
        stopProgram(BufferStopReason);
        break;
    case 'C':
        kmessage(QStringLiteral("(%1) ").arg(value) + tr("Error: Unknown command code."), 1);
        break;
    case 'F':
        kmessage(tr("Command Buffer fault. Execution terminated."), 1);
        stopProgram(BufferStopReason);
        break;
    case 'N':
        if (m_workStatus == 1 || m_workStatus == 2)
            qDebug() << "Received command number error. running further.";
        break;
    default:
        break;
    }
}

void ZelCNC::checkBlockings()
{
    const int state = m_devDrive->code();
    if (state == BoardJogging && isMotionBlocked(jogVelocities.data())) {
        sendAlarmStopJogging(JogStopBlocked);
        return;
    }
    if (!(programRunning() || state == BoardPlcMove) || hardLimitsIgnored())
        return;
    for (const AxisSwitch &s : EndSwitches) {
        if (sensorErrorRaised(s.code)) {
            kmessage(tr("Motion blocked by Limit Switch."), 1);
            stopProgram(BlockedStopReason);
            return;
        }
    }
}

void ZelCNC::addDeviceException(unsigned key, unsigned bits)
{
    for (device_var_array_t &device : deviceVariables) {
        if (quint32(device.device) == key) {
            ++device.exceptions;
            device.lastException = bits;
            return;
        }
    }
}

void ZelCNC::addTrigger(unsigned slot, int input, int condition, int action, int value)
{
    zelcnc_event_t event;
    event.kind = EventTrigger;
    event.number = quint8(action);
    event.watch_code = quint8(slot < TriggerSlots ? slot : 0);
    event.watch_a = quint8(input);
    event.watch_b = quint8(condition);
    event.watch_c = quint8(value);
    QMutexLocker lock(&plcEventsLock);
    plc_events.append(event);
}

// Removes every event of that kind, keeping the others in order.
static void removeEvents(QList<zelcnc_event_t> &events, quint8 kind)
{
    events.erase(std::remove_if(events.begin(), events.end(),
                                [kind](const zelcnc_event_t &e) { return e.kind == kind; }),
                 events.end());
}

void ZelCNC::clearTriggers()
{
    QMutexLocker lock(&plcEventsLock);
    removeEvents(plc_events, EventTrigger);
}

void ZelCNC::parseSensorEmergency(int input, int level)
{
    QMutexLocker lock(&plcEventsLock);
    if (input < 0) {
        removeEvents(plc_events, EventEmergencyStop);
        return;
    }
    auto event = std::find_if(plc_events.begin(), plc_events.end(),
                              [](const zelcnc_event_t &e) { return e.kind == EventEmergencyStop; });
    if (event == plc_events.end()) {
        zelcnc_event_t added;
        added.kind = EventEmergencyStop;
        plc_events.append(added);
        event = plc_events.end() - 1;
    }
    event->number = NoAction;
    event->watch_code = quint8(input);
    event->watch_a = quint8(level);
}

void ZelCNC::parseSensorEmergency(const QString &text)
{
    const QStringList parts = text.split(QLatin1Char(';'));
    bool inputOk = false;
    bool levelOk = false;
    const int input = parts.size() == 2 ? parts[0].trimmed().toInt(&inputOk) : 0;
    const int level = parts.size() == 2 ? parts[1].trimmed().toInt(&levelOk) : 0;
    if (inputOk && levelOk) {
        parseSensorEmergency(input, level);
        return;
    }
    const QString message = tr("Syntax Error: Emergency stop setup") + QLatin1Char(':') + text;
    kmessage(message, 1);
    qDebug().noquote() << message;
}

void ZelCNC::restartConfiguration()
{
    setGVariable(BoardConfigured, 0);
    resetHomeFlags();
    m_configureTimer.start(ConfigureDelayMs);
}

void ZelCNC::setSensorsMask_and_Event(unsigned mask, unsigned event)
{
    if ((mask & 4u) && !(event & 4u) && !m_configureTimer.isActive())
        restartConfiguration();
}
