// The board's 'M' messages: measurement results, work-offset and G-variable reports, the key
// panel on the board, traffic logs, scope samples and process changes. Every message comes
// from the network: a message shorter than its fixed layout is dropped, and counts and masks
// read only the entries that lie within it.
#include <machine/machineshared.h>
#include <machine/zelcnc.h>

#include <core/kmessage.h>
#include <core/numeric.h>
#include <machine/kcutchartsbase.h>
#include <machine/kflatbedcorrectionbase.h>
#include <machine/khyperthermcombase.h>
#include <machine/scopedatasink.h>
#include <motion/bigendian.h>

#include <QCoreApplication>
#include <QDebug>
#include <QTime>
#include <cmath>

static const int TrafficLogLines = 64;
static const int VariablesSaveMs = 2000;
static const int ValueInThousandths = 9679;
static const int ExtraAxisStatus = 9830;
static const int WorkOffsetFirst = 5201;
static const int RawValues = 9080;
static const int ProbeResult = 5070;
static const int ProbePosition = 5061;
static const int CompensationZ = 8140;
static const int CompensationParts = 8151;
static const int StopOnCompensation = 6065;
static const int CompensationStopReason = 44;
static const int DeviceDisplayValue = 5630;
static const int BuildDate = 9881;
static const int BuildTime = 9882;
static const int ToolLengthFirst = 5401;
static const int HeightMapPoint = 5731;
static const int RtcpTrace = 7211;
static const int Counters = 7206;
static const int MeasuredAxes = 8;
static const int KeyWords = 6;
static const int LaserTable = 4;
static const int Mill = 0;
static const int PowerSupplyOverBoard = 3;
static const int ReplyMaxEntries = 15;
static const unsigned short G289ReplyCode = 300;

static unsigned ule16(const unsigned char *p)
{
    return quint16(p[0] | (p[1] << 8));
}

static qint32 be32(const unsigned char *p)
{
    return qint32(quint32(readBigEndian(p, 4)));
}

static int be16(const unsigned char *p)
{
    return qint16(quint16(readBigEndian(p, 2)));
}

// The bytes from the sub-type that each fixed layout needs; 1 for the messages read to their
// end or by their counts and masks.
static int fixedBytes(unsigned char subtype)
{
    switch (subtype) {
    case '$':
        return 7;
    case 'd':
        return 8;
    case '+':
        return 13;
    case '-':
    case '1':
        return 5;
    case '2':
    case 'A':
        return 4;
    case '7':
        return 5;
    case '8':
    case 'F':
        return 33;
    case '>':
    case '3':
    case '4':
    case '9':
    case 'M':
        return 2;
    case 'B':
        return 6;
    case 'C':
        return 14;
    case 'G':
        return 7;
    case 'K':
        return 5;
    case 'S':
        return 11;
    case 'Z':
        return 20;
    case 'k':
        return 25;
    case 'l':
    case 'p':
    case 'R':
        return 3;
    case 'r':
        return 21;
    case 't':
        return 9;
    case 'v':
        return 7;
    default:
        return 1;
    }
}

// The set bits of `mask` below `bits`, in order, whose `size`-byte entries from `at` lie within
// `length`: calls `entry(bit, pointer)` for each and returns the bits read.
template <typename Entry>
static unsigned readEntries(const unsigned char *message, int length, int at, unsigned mask,
                            int bits, int size, Entry entry)
{
    unsigned read = 0;
    for (int bit = 0; bit < bits; ++bit) {
        if (!(mask & (1u << bit)))
            continue;
        if (at + size > length)
            break;
        entry(bit, message + at);
        read |= 1u << bit;
        at += size;
    }
    return read;
}

double ZelCNC::pulsesPerUnit(int axis) const
{
    if (axis < 0 || axis >= int(axisPulsesPerUnit.size()))
        return 0.0;
    return axisPulsesPerUnit[size_t(axis)].load();
}

void ZelCNC::storeDirect(int n, double value)
{
    if (std::isfinite(value))
        setVariable(n, value);
    else
        qDebug() << "ZelCNC::messageData: value not finite, not stored:" << n;
}

void ZelCNC::appendTrafficLine(const QString &line)
{
    trafficLog.append(line);
    while (trafficLog.size() > TrafficLogLines)
        trafficLog.removeFirst();
}

void ZelCNC::messageData(const unsigned char *message, int length)
{
    if (!message || length < 1)
        return;
    const unsigned char subtype = message[0];
    if (length < fixedBytes(subtype)) {
        qDebug().noquote() << QStringLiteral("ZelCNC::messageData: message '%1' of %2 bytes "
                                             "dropped, it needs %3")
                                  .arg(QChar(QLatin1Char(char(subtype))))
                                  .arg(length)
                                  .arg(fixedBytes(subtype));
        return;
    }
    switch (subtype) {
    case 0:
    case 'a':
    case 'o':
        break;
    case '!':
        boardNeedsConfiguration();
        break;
    case 'R':
        romCrcReceived(quint16(ule16(message + 1)));
        break;
    case '$':
        storeDirect(ValueInThousandths, signedLe32(message + 3) / 1000.0);
        break;
    case '+':
        extraAxisStatus(message, length);
        break;
    case '-':
        boardLinkCounter = unsignedLe32(message + 1);
        break;
    case '1': {
        const int target = int(ule16(message + 1));
        copyGVariable(target, int(ule16(message + 3)));
        applyGVar2Xml(target);
        saveXmlVConfigDelayed(VariablesSaveMs);
        break;
    }
    case '2':
        skipNextPosition = true;
        for (int system = 0; system < 8; ++system) {
            if (!(message[3] & (1 << system)))
                continue;
            pendingWorkOffsetSystems |= 1 << system;
            m_workOffsetViewTimer.start(WorkOffsetViewMs);
        }
        saveXmlVConfigDelayed(VariablesSaveMs);
        break;
    case '3':
    case '4': {
        QString line = subtype == '3' ? QStringLiteral("<")
                                      : QTime::currentTime().toString() + QLatin1Char('>');
        const int n = qMin(int(message[1]), length - 2);
        for (int i = 0; i < n; ++i)
            line += QString::asprintf(" %02x", message[2 + i]);
        appendTrafficLine(line);
        break;
    }
    case '7': {
        const int g = signedLe16(message + 1);
        if (g < 17 || g > 25)
            break;
        readEntries(message, length, 5, ule16(message + 3), MeasuredAxes, 4,
                    [&](int axis, const unsigned char *p) {
                        setGVariable(WorkOffsetFirst + 20 * (g - 16) + axis,
                                     signedLe32(p) / pulsesPerUnit(axis));
                    });
        break;
    }
    case '8':
        for (int i = 0; i < 8; ++i)
            setGVariable(RawValues + i, signedLe32(message + 1 + 4 * i));
        break;
    case '9': {
        unsigned char axes[ReplyMaxEntries + 1];
        int numbers[ReplyMaxEntries + 1];
        const int n = qMin(int(message[1]), (length - 2) / 3);
        if (n > ReplyMaxEntries) {
            qDebug() << "ZelCNC::messageData: variable-to-steps request of" << n
                     << "entries refused";
            break;
        }
        for (int i = 0; i < n; ++i) {
            axes[i] = message[2 + 3 * i];
            numbers[i] = int(quint16((message[3 + 3 * i] << 8) | message[4 + 3 * i]));
        }
        sendG289reply(axes, numbers, n);
        break;
    }
    case '<':
        addTHCScopeData(message + 1, length - 1);
        break;
    case '>':
        processChange(message[1]);
        break;
    case 'A': {
        const int first = int(ule16(message + 1));
        readEntries(message, length, 4, message[3], 8, 4, [&](int axis, const unsigned char *p) {
            setGVariable(first + axis, signedLe32(p) / pulsesPerUnit(axis));
        });
        break;
    }
    case 'B':
        addDeviceException(message[1], int(ule16(message + 4)));
        break;
    case 'C': {
        calibrationStatus = message[1];
        const double scale = axes_plus[0].plus_pulses_per_unit;
        calibration_hc_data_t point{signedLe32(message + 2) / scale,
                                    signedLe32(message + 6) / scale, signedLe32(message + 10)};
        qDebug() << "z1 z2 hc  " << point.z1 << point.z2 << point.hc;
        if (m_calibrationObject)
            m_calibrationObject->append(point);
        break;
    }
    case 'F': {
        int v[16];
        for (int i = 0; i < 16; ++i)
            v[i] = int(ule16(message + 1 + 2 * i));
        qDebug().noquote() << QString::asprintf(
            "V_ARC LPF: %0d %0d %0d %0d %0d %0d %0d %0d %0d %0d %0d %0d %0d %0d %0d %0d", v[0],
            v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9], v[10], v[11], v[12], v[13],
            v[14], v[15]);
        break;
    }
    case 'G':
        parseG10LXXmsg(message, length);
        saveXmlVConfigDelayed(VariablesSaveMs);
        break;
    case 'H':
        qDebug() << "???AXISPLUS_DATA:";
        break;
    case 'K':
        readEntries(message, length, 5, unsignedLe32(message + 1), PidChannels, 6,
                    [&](int channel, const unsigned char *p) {
                        const qint64 numerator = signedLe32(p);
                        const qint64 divisor = signedLe16(p + 4);
                        // In 64 bits: the lowest numerator over -1 has no 32-bit quotient.
                        if (numerator == 0)
                            pidReadings[size_t(channel)] = 0;
                        else if (divisor != 0)
                            pidReadings[size_t(channel)] = numerator / divisor;
                    });
        break;
    case 'M':
        heightMapData(message, length);
        break;
    case 'S':
        addScanData(signedLe32(message + 1), signedLe32(message + 5), signedLe16(message + 9));
        break;
    case 'Z':
        zCompensation(message);
        break;
    case 'd':
        deviceVariableMessage(message);
        break;
    case 'h':
        if (plasma_control == PowerSupplyOverBoard && hyperthermCom()) {
            QByteArray text(reinterpret_cast<const char *>(message), length);
            hyperthermCom()->messageHandler(text.data());
        }
        break;
    case 'i':
        firmwareBuildDate(message, length);
        break;
    case 'k':
        panelKeys(message);
        break;
    case 'l':
        toolLengthMeasured(message, length);
        break;
    case 'p':
        setGVariable(ProbeResult, message[1]);
        readEntries(message, length, 3, message[2], 8, 4, [&](int axis, const unsigned char *p) {
            setGVariable(ProbePosition + axis, signedLe32(p) / pulsesPerUnit(axis));
        });
        break;
    case 'r':
        rtcpTrace(message);
        break;
    case 's':
        addScopeData(message + 1, length - 1);
        break;
    case 't':
        setGVariable(Counters, unsignedLe32(message + 1));
        setGVariable(Counters + 1, unsignedLe32(message + 5));
        break;
    case 'v': {
        if (!isPLCRunningAllowed(false, false))
            break;
        int values[8] = {};
        int count = 0;
        const unsigned mask =
            readEntries(message, length, 7, message[6], 8, 4,
                        [&](int, const unsigned char *p) { values[count++] = signedLe32(p); });
        sendPlcMoveReply(message[5], quint8(mask), values, signedLe32(message + 1));
        break;
    }
    default:
        qDebug() << "ZelCNC::messageData: unknown message:" << QChar(QLatin1Char(char(subtype)));
        break;
    }
}

void ZelCNC::extraAxisStatus(const unsigned char *message, int length)
{
    if (message[1] != 9 && message[1] != 10)
        return;
    const int k = message[1] - 9;
    const int base = ExtraAxisStatus + 10 * k;
    storeDirect(base, message[2]);
    storeDirect(base + 1, message[3]);
    const int flag = message[4] & 1;
    for (int i = 4; i <= 6; ++i)
        storeDirect(base + i, flag);
    const double scale = axes_plus[k].plus_pulses_per_unit;
    storeDirect(base + 2, signedLe32(message + 5) / scale);
    storeDirect(base + 3, signedLe32(message + 9) / scale);
    if (length >= 18 && message[17] == 20) {
        const qint32 raw = signedLe32(message + 13);
        const double position = raw / scale;
        if (std::isfinite(position))
            axes_plus[k].plus_position = position;
        if (k == 1)
            qDebug() << "FOCUS, OFFSET=" << raw << position;
    }
}

void ZelCNC::processChange(int process)
{
    currentCutMode = process;
    if (machineType() == LaserTable) {
        laser_cutting_mode_t *mode = getOrCreateLaserMode(process);
        cutprocessLaser2vars(mode);
        if (laser_die_board != 0) {
            setGVariable(ArcVoltageOffset, 0);
            arcVoltageReference = calibrationHC().getHCRef(mode->cut.height);
            arcVoltageScale = 1.0;
        }
        return;
    }
    // A record of its own: the selection record stays the operator's.
    CCutprocessData reported;
    if (KCutchartsBase *store = cutcharts()) {
        store->loadCutchartProcess(process, &reported);
        store->loadCutchartProcess3(&reported);
    }
    cutprocess2vars(0, &reported);
}

void ZelCNC::heightMapData(const unsigned char *message, int length)
{
    heightMapStatus = message[1];
    readEntries(message, length, 2, message[1], MeasuredAxes, 4,
                [&](int axis, const unsigned char *p) {
                    double toolOffset = getFVariable(ToolLengthFirst + axis);
                    if (axis == 2 && iround(getFVariable(LengthOffsetMode)) == 49)
                        toolOffset = 0.0;
                    const double position = signedLe32(p) / pulsesPerUnit(axis) -
                                            (currentWorkOffset(axis) + toolOffset);
                    measuredPoint.set(axis, position);
                    setGVariable(HeightMapPoint + axis, position);
                });
    kmessage(QString::asprintf("(%d) HEIGHT-MAP: (%f)", int(m_heightMap.points.size()),
                               measuredPoint.z),
             1);
    m_heightMap.points.append(new X3Point(measuredPoint.x, measuredPoint.y, measuredPoint.z));
    m_heightMap.refreshView = true;
}

void ZelCNC::zCompensation(const unsigned char *message)
{
    const double scale = pulsesPerUnit(2);
    // In 64 bits: three 32-bit values may add up beyond 32.
    const qint64 sum = qint64(be32(message + 1)) + be32(message + 5) + be32(message + 9);
    const double compensation = sum / scale;
    storeDirect(CompensationZ, compensation);
    updateDisplay(QStringLiteral("cnc-gvariable-8140"), compensation);
    const int type = machineType();
    const bool flatbedOff = !flatbedCorrection() || !flatbedCorrection()->config().enabled;
    if (std::fabs(compensation) > 2 * scale &&
        (type == Lathe || (type == Mill && flatbedOff))) {
        kmessage(QString::asprintf("Error: Unexpected Z axis compensation appeared (%f)",
                                   compensation),
                 1);
        if (iround(getFVariable(StopOnCompensation)) != 0)
            stopProgram(CompensationStopReason);
    }
    for (int i = 0; i < 3; ++i)
        storeDirect(CompensationParts + i, be16(message + 14 + 2 * i) / scale);
}

void ZelCNC::deviceVariableMessage(const unsigned char *message)
{
    const int device = message[1];
    const int number = int(ule16(message + 2));
    const qint32 value = be32(message + 4);
    if (device != MainBoardSlave)
        addDeviceVariable(unsigned(device), unsigned(number), value);
    for (KSDisplayItemBase *poller : displayPollers) {
        if (poller->device() != device || poller->variable() != number)
            continue;
        poller->setValue(poller->readWidth() == 2 ? value : int(qint16(value)), true);
        setGVariable(DeviceDisplayValue + device, poller->value());
    }
}

void ZelCNC::firmwareBuildDate(const unsigned char *message, int length)
{
    // The text ends at its zero byte or at the message's end.
    const char *text = reinterpret_cast<const char *>(message + 1);
    firmwareBuildText = QString::fromLatin1(text, int(qstrnlen(text, uint(length - 1))));
    const QStringList parts = firmwareBuildText.split(QLatin1Char('/'));
    if (parts.size() != 2)
        return;
    static const char *const Months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const QStringList date = parts[0].split(QLatin1Char(' '));
    if (date.size() == 3) {
        int month = 1;
        for (int i = 0; i < 12; ++i) {
            if (date[0] == QLatin1String(Months[i]))
                month = i + 1;
        }
        setGVariable(BuildDate, date[2].toInt() * 10000 + month * 100 + date[1].toInt());
    }
    const QStringList time = parts[1].split(QLatin1Char(':'));
    if (time.size() == 3)
        setGVariable(BuildTime,
                     time[0].toInt() * 10000 + time[1].toInt() * 100 + time[2].toInt());
}

void ZelCNC::panelKeys(const unsigned char *message)
{
    for (int word = 0; word < KeyWords; ++word) {
        const quint32 keys = unsignedLe32(message + 1 + 4 * word);
        const quint32 changed = keys ^ keyPanelWords[size_t(word)];
        for (int bit = 0; bit < 32; ++bit) {
            if (!(changed & (1u << bit)))
                continue;
            const int key = 32 * word + bit;
            const bool pressed = keys & (1u << bit);
            const QString line = QString::asprintf(
                pressed ? "QX7:Key Pressed  %d" : "QX7:Key Released  %d", key);
            qDebug().noquote() << line;
            serialKeyEvent(pressed ? 1 : 0, 0, key);
            keyPanelLog.append(line);
            zelpanel_cfg.rx_text.remove(0, 10);
        }
        keyPanelWords[size_t(word)] = keys;
    }
}

void ZelCNC::toolLengthMeasured(const unsigned char *message, int length)
{
    qDebug() << "ZelCNC- Tool Length Measure message!";
    if (message[1] == 0) {
        kmessage(translated("Tool length measure ERROR! Sensor wasn't touched."), 1);
        return;
    }
    readEntries(message, length, 3, message[2], MeasuredAxes, 8,
                [&](int axis, const unsigned char *p) {
                    double value = signedLe32(p + 4) / pulsesPerUnit(axis);
                    if (axis == 0 && machineType() == Lathe && latheXDiameter())
                        value *= 2;
                    setGVariable(ToolLengthFirst + axis, value);
                });
}

void ZelCNC::rtcpTrace(const unsigned char *message)
{
    rtcp_debug_t trace;
    trace.x = signedLe32(message + 1) / pulsesPerUnit(0);
    trace.y = signedLe32(message + 5) / pulsesPerUnit(1);
    trace.z = signedLe32(message + 9) / pulsesPerUnit(2);
    trace.a = signedLe32(message + 13) * 180.0 / (pulsesPerUnit(3) * M_PI);
    trace.b = signedLe32(message + 17) * 180.0 / (pulsesPerUnit(4) * M_PI);
    if (trace.x == lastRtcpTrace.x && trace.y == lastRtcpTrace.y && trace.z == lastRtcpTrace.z &&
        trace.a == lastRtcpTrace.a && trace.b == lastRtcpTrace.b)
        return;
    lastRtcpTrace = trace;
    setGVariable(RtcpTrace, trace.x);
    setGVariable(RtcpTrace + 1, trace.y);
    setGVariable(RtcpTrace + 2, trace.z);
    rtcpTraces.append(trace);
    qDebug() << "RTCP-DEBUG: " << trace.a << trace.b << trace.x << trace.y << trace.z;
}

void ZelCNC::sendG289reply(unsigned char *axes, int *numbers, int n)
{
    // The mask (1 << (2n + 1)) - 1 of the reply has room for 15 entries.
    if (n < 0 || n > ReplyMaxEntries) {
        qDebug() << "ZelCNC::sendG289reply: request of" << n << "entries refused";
        return;
    }
    unsigned short values[2 * ReplyMaxEntries + 1];
    values[0] = G289ReplyCode;
    for (int i = 0; i < n; ++i) {
        double value = getFVariable(numbers[i]);
        if (axes[i] > 2)
            value = value * M_PI / 180.0;
        const qint32 steps = iround(value * pulsesPerUnit(axes[i]));
        values[1 + 2 * i] = quint16(quint32(steps) & 0xffff);
        values[2 + 2 * i] = quint16(quint32(steps) >> 16);
    }
    setZelSlaveVariables(MainBoardSlave, MailboxVariable, (1u << (2 * n + 1)) - 1, values);
}

// Stand-ins of the configuration push, the process control, the scopes, the scan recording,
// the alarms, the PLC and the screens.

void ZelCNC::addScopeData(const unsigned char *data, int length)
{
    if (const ScopeDataSink sink = scopeDataSink())
        sink(data, length);
}



