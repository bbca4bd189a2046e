#include <motion/markerdevice.h>

#include <core/kmessage.h>
#include <core/zelcncbase.h>
#include <motion/ccommon_master.h>
#include <motion/cmd2core_t.h>
#include <motion/cwrite_master.h>
#include <motion/markermutex.h>
#include <motion/motionshared.h>
#include <motion/nbit.h>
#include <motion/work_mode_t.h>

#include <QDebug>
#include <cstring>

// A packet's own bytes are its count less the sequence, the CRC and two bytes without meaning.
static const unsigned int PacketTrailer = 5;
// The largest argument count of a device command: its code and the arguments fill one frame.
static const unsigned MaxCommandArguments = CCommon_Master::MaxCount - 3;
static const int PacketCycleWrap = 100;
// A tick of a unit's position clock, seconds, and the shortest interval speeds are taken over.
static const double MarkerTickSeconds = 0.064;
static const double MinSpeedInterval = 0.008;
static const int StateRestarted = 3;
// Position packets: the counts follow the axis mask, one 32-bit value per set bit.
static const int PositionCountsAt = 15;
// 'H' packets run to the last message parameter, 'h' packets to the ninth value.
static const int HwPacketLength = 68;
static const int Hw1PacketLength = 32;
// Where the 'h' packet's values land in hw1Values: nine from entry 0, six from entry 16.
static const int ExtraAdcValues = 9;
static const int ExtraPwmFirst = 16;
static const int ExtraPwmValues = 6;
static const int TemperatureVariable = 166;
static const int SkipVariable = 182;
static const int StatusValueVariable = 5493;
static const quint32 LastGVariable = 15999;

static quint16 le16(const unsigned char *p)
{
    return quint16(p[0] | p[1] << 8);
}

static quint32 le32(const unsigned char *p)
{
    return quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24;
}

static quint64 le64(const unsigned char *p)
{
    return quint64(le32(p)) | quint64(le32(p + 4)) << 32;
}

static void reportTooShort(const char *what, int length)
{
    qDebug().noquote() << QString::asprintf("MarkerDevice: %s too short (%d bytes), dropped", what,
                                            length);
}

MarkerDevice::MarkerDevice(CCommon_Master *master, QObject *parent) : CDevice(master, parent)
{
    configureTimer.setInterval(LinkUpConfigureMs);
    connect(&configureTimer, &QTimer::timeout, this, &MarkerDevice::configure);
    connect(&pingTimer, &QTimer::timeout, this, &MarkerDevice::pingTheBoard);
    connect(&noTrafficTimer, &QTimer::timeout, this, &MarkerDevice::noTraffic);
    noTrafficTimer.start(NoTrafficMs);
    if (zelcnc)
        zelcnc->markExchangeRecordsEmpty();
}

MarkerDevice::~MarkerDevice()
{
    noTrafficTimer.stop();
    configureTimer.stop();
    pingTimer.stop();
    if (master) {
        master->stop();
        delete master;
        master = nullptr;
    }
    if (romFile.isOpen())
        romFile.close();
    QMutexLocker lock(&MarkerMutex);
    qDeleteAll(statusQueue);
    statusQueue.clear();
}

void MarkerDevice::Dispatcher(unsigned char *packet, unsigned int count)
{
    ++packetCount;
    if (++packetCycle > PacketCycleWrap)
        packetCycle = 0;
    // A stopped unit is not woken by a packet still on its way.
    if (linkRunning)
        noTrafficTimer.start(NoTrafficMs);
    if (!packet || count < PacketTrailer + 2) {
        reportTooShort("packet", int(count));
        return;
    }
    const int length = int(count - PacketTrailer);
    switch (packet[1]) {
    case '6':
    case '9':
        positionData(packet, length);
        break;
    case 'H':
        if (!notConfigured)
            hwData(packet, length);
        break;
    case 'h':
        if (!notConfigured)
            hw1Data(packet, length);
        break;
    case 'M':
        messageData(packet + 2, length - 2);
        break;
    case 'Y':
        kmessage(tr("Head control board was restarted!"), 1);
        qDebug() << "MARKER::RESET";
        restartConfigure(RestartConfigureMs);
        break;
    case 'C':
    case 'T':
    case 'W':
    case 'v':
        break;
    default:
        qDebug() << "MARKER:UNK:::" << int(packet[1]);
    }
}

double MarkerDevice::GetAddTime(double value)
{
    Q_UNUSED(value);
    return 0.0;
}

void MarkerDevice::EventStartProgram()
{
    EventStopProgram();
}

void MarkerDevice::EventStopProgram()
{
    qDebug() << "CMarkerDevice::EventStopProgram(void)";
}

void MarkerDevice::CarrierRestrored()
{
    qDebug() << "CMarkerDevice::CarrierRestrored(void)";
}

void MarkerDevice::DeviceUpEvent()
{
    restartConfigure(LinkUpConfigureMs);
}

void MarkerDevice::DeviceDownEventReal()
{
    qDebug() << "CMarkerDevice::DeviceDownEventReal()";
}

void MarkerDevice::restartConfigure(int intervalMs)
{
    // An image write cut short starts over with the checksum request, not mid-file.
    if (romFile.isOpen())
        romFile.close();
    configureTimer.start(intervalMs);
    configureStage = 0;
}

void MarkerDevice::stopMaster()
{
    if (master)
        master->stop();
}

void MarkerDevice::start()
{
    if (linkRunning || !master)
        return;
    stopMaster();
    linkRunning = true;
    configureStage = 0;
    master->SetDevice(this);
    work_mode_t mode;
    std::memset(&mode, 0, sizeof mode);
    work_mode_t::setText(mode.ipAddress, unitAddress);
    mode.udpPort = unitPort;
    master->SetConfig(&mode);
    master->start();
    pingTimer.start(PingIntervalMs);
    noTrafficTimer.start(NoTrafficMs);
}

void MarkerDevice::stop()
{
    if (!linkRunning)
        return;
    linkRunning = false;
    stopMaster();
    configureTimer.stop();
    pingTimer.stop();
    // A unit switched off stays off: no restart after its no-traffic time.
    noTrafficTimer.stop();
}

void MarkerDevice::noTraffic()
{
    if (!linkRunning) {
        noTrafficTimer.stop();
        return;
    }
    stop();
    start();
}

void MarkerDevice::pingTheBoard()
{
    sendCommand('V', nullptr, 0);
    mailbox(222, quint16(KeepAliveValue & 0xFFFF), quint16(KeepAliveValue >> 16));
}

void MarkerDevice::sendCommand(unsigned char code, const unsigned char *bytes, unsigned n)
{
    if (n > MaxCommandArguments) {
        qDebug().noquote() << QString::asprintf(
            "MarkerDevice: command %d with %u argument bytes does not fit a frame, dropped", code,
            n);
        return;
    }
    cmd2core_t record;
    record.type = RecordCore;
    record.num = C_device_cmd;
    record.length = qint32(7 + n);
    record.data[2] = code;
    if (n)
        std::memcpy(record.data + 3, bytes, n);
    SendCmd2Device(&record);
}

void MarkerDevice::send2device(unsigned char code, unsigned char *bytes, unsigned n)
{
    sendCommand(code, bytes, n);
}

void MarkerDevice::setVariables(int first, unsigned mask, unsigned short *values)
{
    if (mask == 0) {
        qDebug() << "Error: setVariables: mask==0 given.";
        return;
    }
    const int count = nbit(quint8(mask)) + nbit(quint8(mask >> 8)) + nbit(quint8(mask >> 16)) +
                      nbit(quint8(mask >> 24));
    unsigned char args[7 + 2 * 32];
    args[0] = 2;
    args[1] = static_cast<unsigned char>(7 + 2 * count);
    args[2] = static_cast<unsigned char>(first);
    for (int i = 0; i < 4; ++i)
        args[3 + i] = static_cast<unsigned char>(mask >> (8 * i));
    for (int i = 0; i < count; ++i) {
        args[7 + 2 * i] = static_cast<unsigned char>(values[i] & 0xFF);
        args[8 + 2 * i] = static_cast<unsigned char>(values[i] >> 8);
    }
    sendCommand('v', args, unsigned(7 + 2 * count));
}

void MarkerDevice::setVariableX(unsigned char type, int number, unsigned short value)
{
    unsigned char args[10];
    int n = 0;
    const bool wide = type > 16;
    args[n++] = type;
    args[n++] = wide ? 10 : 9;
    args[n++] = static_cast<unsigned char>(number & 0xFF);
    if (wide)
        args[n++] = static_cast<unsigned char>((number >> 8) & 0xFF);
    const unsigned char mask[4] = {1, 0, 0, 0};
    for (unsigned char b : mask)
        args[n++] = b;
    args[n++] = static_cast<unsigned char>(value & 0xFF);
    args[n++] = static_cast<unsigned char>(value >> 8);
    sendCommand('v', args, unsigned(n));
}

void MarkerDevice::mailbox(quint16 code, quint16 low, quint16 high, int count)
{
    unsigned short values[3] = {code, low, high};
    setVariables(MailboxVariable, count == 2 ? 3u : 7u, values);
}

void MarkerDevice::sendMasterVar(int n, unsigned short value)
{
    mailbox(256, value, quint16(n));
}

void MarkerDevice::setOutputs08(unsigned char group, unsigned char value)
{
    mailbox(84, quint16(group * 256 + value), 0, 2);
}

void MarkerDevice::sendOutputsXORMask()
{
    const quint32 first = zelcnc ? zelcnc->outputsXorMask(0) : 0;
    const quint32 second = zelcnc ? zelcnc->outputsXorMask(1) : 0;
    mailbox(34, quint16(first & 0xFFFF), quint16(first >> 16));
    mailbox(35, quint16(second & 0xFFFF), quint16(second >> 16));
}

unsigned char MarkerDevice::getInputs08(unsigned char group)
{
    QMutexLocker lock(&MarkerMutex);
    if (statusQueue.isEmpty() || group > 15)
        return 0;
    const zelcnc_hw_t *record = statusQueue.last();
    if (group < 8) {
        const quint32 word = record->inputs[group / 4];
        return static_cast<unsigned char>(word >> (8 * (group % 4)));
    }
    return static_cast<unsigned char>(record->inputs_hi >> (8 * (group - 8)));
}

unsigned char MarkerDevice::getOutputs08(unsigned char group)
{
    QMutexLocker lock(&MarkerMutex);
    if (statusQueue.isEmpty() || group > 7)
        return 0;
    const quint32 word = statusQueue.last()->outputs[group / 4];
    return static_cast<unsigned char>(word >> (8 * (group % 4)));
}

void MarkerDevice::directPLC(const QString &name, unsigned parameter)
{
    unsigned char args[4 + 2 + 16] = {};
    for (int i = 0; i < 4; ++i)
        args[i] = static_cast<unsigned char>(parameter >> (8 * i));
    const QByteArray latin = name.toLatin1().left(16);
    std::memcpy(args + 6, latin.constData(), size_t(latin.size()));
    sendCommand('r', args, sizeof args);
}

void MarkerDevice::handleBroadcast(int n)
{
    if (runningBroadcast > 0 && runningBroadcast != n)
        qDebug().noquote() << QString::asprintf("BROADCAST Overlapped!  M%d over M%d", n,
                                                runningBroadcast);
    runningBroadcast = n;
    directPLC(QString::asprintf("M%02d", n), 0);
}

void MarkerDevice::positionData(const unsigned char *packet, int length)
{
    if (length < PositionCountsAt) {
        reportTooShort("position packet", length);
        return;
    }
    const quint8 mask = packet[14];
    if (length < PositionCountsAt + 4 * nbit(mask)) {
        reportTooShort("position packet", length);
        return;
    }
    bufferFill = le16(packet + 2);
    readCmd = qint32(le32(packet + 4));
    workCmd = qint32(le32(packet + 8));
    const int state = packet[12];
    const int tick = packet[13];
    double counts[8] = {};
    int at = PositionCountsAt;
    for (int axis = 0; axis < 8; ++axis) {
        if (mask & (1 << axis)) {
            counts[axis] = qint32(le32(packet + at));
            at += 4;
        }
    }
    if (!notConfigured) {
        const double dt = ((tick - lastTick) & 0xFF) * MarkerTickSeconds;
        if (dt > MinSpeedInterval) {
            lastTick = tick;
            const int unit = zelcnc ? zelcnc->getIVariable(7003) : 0;
            if (unit == 0 || unit == 1) {
                for (int axis = 0; axis < 8; ++axis) {
                    const double delta = counts[axis] - referencePoint[axis];
                    axisSpeeds[axis] = unit == 0 ? delta * 60.0 / dt : delta / dt;
                }
            } else {
                qDebug() << "Marker: Error: Feed Rate Unit not supported:" << unit;
            }
        } else if (state == StateRestarted) {
            lastTick = tick;
        }
    }
    unitState = state;
}

void MarkerDevice::hwData(const unsigned char *packet, int length)
{
    if (length < HwPacketLength) {
        reportTooShort("'H' packet", length);
        return;
    }
    auto *record = new zelcnc_hw_t;
    std::memset(record, 0, sizeof *record);
    record->inputs[0] = le32(packet + 2);
    // Inputs 32 to 47 are the fourth value of the last status message 148.
    record->inputs[1] = quint32(statusValues[3]) | quint32(le16(packet + 8)) << 16;
    record->outputs[0] = le32(packet + 10);
    record->outputs[1] = le32(packet + 14);
    record->inputs_hi = le64(packet + 18);
    record->inputs_top = le32(packet + 26);
    for (int i = 0; i < 4; ++i) {
        record->pwm[i] = le16(packet + 30 + 2 * i);
        record->adc[i] = le16(packet + 38 + 2 * i);
    }
    record->adc[4] = le16(packet + 46);
    record->adc[5] = statusValues[1];
    record->dac[0] = le16(packet + 50);
    record->dac[1] = statusValues[0];
    record->plc_proc = le16(packet + 54);
    record->msg_code = le16(packet + 58);
    std::memcpy(record->msg_param, packet + 60, sizeof record->msg_param);
    QMutexLocker lock(&MarkerMutex);
    statusQueue.append(record);
    ++queuedCount;
}

void MarkerDevice::hw1Data(const unsigned char *packet, int length)
{
    if (length < Hw1PacketLength) {
        reportTooShort("'h' packet", length);
        return;
    }
    for (int i = 0; i < ExtraPwmValues; ++i)
        hw1Values[ExtraPwmFirst + i] = le16(packet + 2 + 2 * i);
    for (int i = 0; i < ExtraAdcValues; ++i)
        hw1Values[i] = le16(packet + 14 + 2 * i);
}

quint16 MarkerDevice::extraAdc(int i) const
{
    return (i >= 0 && i < ExtraAdcValues) ? hw1Values[i] : 0;
}

quint16 MarkerDevice::extraPwm(int i) const
{
    return (i >= 0 && i < ExtraPwmValues) ? hw1Values[ExtraPwmFirst + i] : 0;
}

void MarkerDevice::messageData(const unsigned char *message, int length)
{
    if (length < 1) {
        reportTooShort("message", length);
        return;
    }
    switch (message[0]) {
    case 0:
    case 'A':
    case 'D':
    case 'S':
    case 'd':
    case 'k':
        break;
    case '!':
        kmessage(tr("Head control board is not configured."), 1);
        if (!configureTimer.isActive()) {
            qDebug() << "MARKER:::NOT_CONFIGURED";
            restartConfigure(RestartConfigureMs);
        }
        break;
    case '9': {
        const int n = length >= 2 ? message[1] : -1;
        if (n < 0 || length < 2 + 3 * n) {
            reportTooShort("G289 inquiry", length);
            break;
        }
        QVector<unsigned char> bytes(n);
        QVector<int> values(n);
        for (int i = 0; i < n; ++i) {
            const unsigned char *t = message + 2 + 3 * i;
            bytes[i] = t[0];
            values[i] = t[1] << 8 | t[2];
        }
        qDebug() << "MSG_G289_INQUIRY: " << n << (n > 0 ? values[0] : 0)
                 << "Buff:" << int(message[1]) << (length > 2 ? int(message[2]) : 0);
        if (zelcnc)
            zelcnc->sendG289reply(bytes.data(), values.data(), n);
        break;
    }
    case 'B':
        qDebug() << "Marker:Modbus:Exception";
        break;
    case 'R': {
        if (length < 13) {
            reportTooShort("'R' message", length);
            break;
        }
        for (int i = 0; i < 6; ++i)
            unitMac[i] = message[3 + i];
        for (int i = 0; i < 4; ++i)
            unitIp[i] = message[9 + i];
        qDebug().noquote() << QString::asprintf(
            "Marker:: IP(%03d.%03d.%03d.%03d)  MAC(%02x:%02x:%02x:%02x:%02x:%02x)", unitIp[0],
            unitIp[1], unitIp[2], unitIp[3], unitMac[0], unitMac[1], unitMac[2], unitMac[3],
            unitMac[4], unitMac[5]);
        romReply(le16(message + 1));
        break;
    }
    case 'T': {
        if (length < 3) {
            reportTooShort("'T' message", length);
            break;
        }
        unsigned short value = le16(message + 1);
        if (zelcnc)
            zelcnc->setZelSlaveVariables(MainBoard, TemperatureVariable, 1, &value);
        break;
    }
    case 'i': {
        int end = 1;
        while (end < length && message[end])
            ++end;
        unitInfo = QString::fromLatin1(reinterpret_cast<const char *>(message + 1), end - 1);
        break;
    }
    case 'o':
        if (length < 5) {
            reportTooShort("'o' message", length);
            break;
        }
        unitWord = qint32(le32(message + 1));
        break;
    case 'v': {
        if (length < 7 || length < 7 + 4 * nbit(message[6])) {
            reportTooShort("'v' message", length);
            break;
        }
        const quint8 mask = message[6];
        int values[8] = {};
        int at = 7;
        for (int bit = 0; bit < 8; ++bit) {
            if (mask & (1 << bit)) {
                values[bit] = qint32(le32(message + at));
                at += 4;
            }
        }
        if (zelcnc)
            zelcnc->sendPlcMoveReply(message[5], mask, values, qint32(le32(message + 1)));
        break;
    }
    default:
        qDebug() << "MarkerDevice::messageData: unknown message:" << int(message[0]);
    }
}

void MarkerDevice::dispatchMessage(zelcnc_hw_t *record)
{
    if (!record)
        return;
    const quint16 code = record->msg_code;
    const unsigned char *args = record->msg_param;
    const qint16 signedCode = qint16(code);
    switch (code) {
    case 0: // no message
        return;
    case 110:
        kmessage(tr("Trigger event. Running stopped."), 1);
        if (zelcnc) {
            zelcnc->stopProgram(114);
            zelcnc->saveCurrentPoint(2, false);
        }
        return;
    case 148:
        for (int i = 0; i < StatusValueCount; ++i)
            statusValues[i] = le16(args + 2 * i);
        if (zelcnc)
            zelcnc->setGVariable(StatusValueVariable, qint16(statusValues[0]));
        return;
    case 153: {
        const quint32 number = le32(args);
        if (number <= LastGVariable && zelcnc)
            zelcnc->setGVariable(int(number), qint32(le32(args + 4)));
        return;
    }
    case 101:
    case 140:
    case 141:
    case 142:
    case 144:
    case 145:
    case 1001:
    case 1005:
    case 1006:
    case 1010:
    case 1011:
    case 1012:
    case 1014:
        return;
    case 501: {
        int end = 0;
        while (end < int(sizeof record->msg_param) && args[end])
            ++end;
        const QString name = QString::fromLatin1(reinterpret_cast<const char *>(args), end);
        const QString text = QStringLiteral("\"%1\" ").arg(name) +
                             tr("PLC procedure wasn't found.") + QLatin1Char(' ') +
                             tr("Execution terminated.");
        qDebug().noquote() << text;
        kmessage(text, 1);
        if (zelcnc)
            zelcnc->stopProgram(12);
        return;
    }
    case 1002:
    case 1003:
    case 1007:
    case 1008: {
        unsigned short value = code == 1002 ? 0 : code == 1003 ? 1 : code == 1007 ? 3 : 4;
        const char *line = code == 1007   ? "MARKER>>CNC: LINE-SOFT-SKIP:::CNC_CMD_SKIP/"
                           : code == 1008 ? "MARKER>>CNC: LINE-SKIP:::CNC_CMD_SKIP/"
                                          : "MARKER>>CNC: CNC_CMD_SKIP/";
        qDebug() << line << value;
        if (zelcnc)
            zelcnc->setZelSlaveVariables(MainBoard, SkipVariable, 1, &value);
        return;
    }
    case 1032:
    case 1033: {
        const QString text =
            tr("Head control error.") + QLatin1Char(' ') + tr("Execution terminated.");
        qDebug().noquote() << text;
        kmessage(text, 1);
        if (zelcnc)
            zelcnc->stopProgram(177);
        return;
    }
    default:
        break;
    }
    if (code >= 1050 && code <= 1100) {
        if (code == 1100) {
            dispatchMessage8(record);
            return;
        }
        if ((code >= 1050 && code <= 1053) || (code >= 1060 && code <= 1067) || code == 1090 ||
            code == 1093 || code == 1094 || code == 1098)
            return;
    } else if (signedCode >= -35 && signedCode <= -5) {
        switch (signedCode) {
        case -30:
        case -21:
        case -20:
        case -15:
        case -11:
        case -10:
            if (zelcnc)
                zelcnc->plasmaFailReceived(record);
            return;
        case -35:
        case -5:
            return;
        default:
            break;
        }
    }
    qDebug().noquote() << "MULTIDEV::dispatchMessage(" << code << ")  Unknown!";
}

void MarkerDevice::dispatchMessage8(const zelcnc_hw_t *record)
{
    const int sub = le16(record->msg_param);
    const int value = le16(record->msg_param + 2);
    if (sub >= 1200 && sub <= 1215) {
        qDebug() << "MARKER:?????:BROADXAST INQUIRY drom MARKER???";
        return;
    }
    switch (sub) {
    case 120:
        break;
    case 146:
        if (zelcnc)
            zelcnc->showPLCUserMessage(value);
        break;
    case 1220:
        if (runningBroadcast != -1) {
            runningBroadcast = -1;
            emit broadcastReady(unitNumber - 1);
        } else if (value == 2) {
            runningBroadcast = -1;
            if (zelcnc)
                zelcnc->stopProgram(112);
        }
        break;
    case 1221:
        if (runningBroadcast != -1) {
            runningBroadcast = -1;
            if (zelcnc)
                zelcnc->stopProgram(111);
        } else {
            qDebug() << "MARKER:REPEAT:PLC_BROADCAST:ABORTED" << value;
        }
        break;
    default:
        qDebug() << "MULTIDEV:Message8:" << sub << value;
    }
}
