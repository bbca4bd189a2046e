// The messages the board's firmware and PLC send in its status records: events, values for the
// PC, G-variable writes and value requests, and the short messages of code 1100.
#include <machine/machineshared.h>
#include <machine/zelcnc.h>
#include <machine/zelmeasurementbase.h>

#include <core/kmessage.h>
#include <core/numeric.h>

#include <QDebug>
#include <QtEndian>

// Reasons of the stops these messages make.
static const int TriggerStopReason = 51;
static const int PlcProcedureMissingReason = 12;
static const int ZAxis = 2;
static const int HandWheels = 16;
static const int HandWheelVariable = 8980;
static const int AngleVariable = 7001;
static const double AngleUnits = 1073741824.0; // 2^30 per 360 degrees
static const int ManualOffsetZ = 5492;
static const int ManualOffsetZ2 = 5493;
static const int HeadMeasureY0 = 7573;
static const int HeadMeasureX = 8140;
static const int ArcVoltage = 7010;
static const int ArcVoltageChannels = 7229;
static const int ArcVoltageReference = 8040;
static const int LatheGears = 5715;
// The board's configured variable that holds the arc voltage reference.
static const int ArcVoltageBoardVariable = 163;
// The answer to a value request: mailbox code 288 with the value's two words.
static const unsigned short ValueReply = 288;
// This marker (65280) lies above LastGVariable, so code 154 must test for it before the range
// test; otherwise it would be looked up as a PLC variable.
static const int NoVariable = 0xFF00;
static const int LastGVariable = 15999;

// Reads the k-th 16-bit parameter, counted in words and not in bytes: k = 3 takes bytes 6 and 7,
// low byte first whatever the host's byte order. The caller must keep k inside the record's
// parameters.
static quint16 word(const unsigned char *params, int k)
{
    return qFromLittleEndian<quint16>(params + 2 * k);
}

// Counts in 32-bit steps, so long32(params, 1) covers the same bytes as word(params, 2) and
// word(params, 3). The result is signed.
static qint32 long32(const unsigned char *params, int k)
{
    return qFromLittleEndian<qint32>(params + 4 * k);
}

// Messages the board sends that need nothing from the PC.
static bool acknowledged(quint16 code)
{
    switch (code) {
    case 101:
    case 147:
    case 1001:
    case 1002:
    case 1003:
    case 1007:
    case 1008:
    case 1010:
    case 1011:
    case 1012:
    case 1014:
    case 1032:
    case 1033:
    case 1230:
    case 1231:
    case 65531:
        return true;
    default:
        // Both ends belong to the ranges. Codes accepted here never reach the switch in
        // dispatchMessage, so a code that gains a case there must leave these lists first.
        return (code >= 1050 && code <= 1053) || (code >= 1060 && code <= 1067);
    }
}

static bool cuttingFailure(quint16 code)
{
    // Read as signed 16-bit numbers these codes are negative: 65506 is -30 and 65526 is -10. They
    // are written unsigned because the record's code is compared as quint16.
    switch (code) {
    case 65506:
    case 65515:
    case 65516:
    case 65521:
    case 65525:
    case 65526:
        return true;
    default:
        return false;
    }
}

QString ZelCNC::messageText(const zelcnc_hw_t *record)
{
    const char *text = reinterpret_cast<const char *>(record->msg_param);
    // The length is capped at the field's size, since a text that fills the field has no closing
    // zero. msg_param has to stay an array: on a pointer, sizeof would give the pointer's size.
    return QString::fromLatin1(text, int(qstrnlen(text, sizeof record->msg_param)));
}

// Sorts one record by its code: acknowledged codes leave at once, cutting failures go on with the
// whole record, and the rest are decoded in the switch. The parameters have no common layout; each
// case reads them as words, 32-bit values, single bytes or text.
void ZelCNC::dispatchMessage(zelcnc_hw_t *record)
{
    const quint16 code = record->msg_code;
    const unsigned char *params = record->msg_param;
    if (acknowledged(code))
        return;
    if (cuttingFailure(code)) {
        plasmaFailReceived(record);
        return;
    }
    // Pulses per unit of the Z axis. Codes 144 and 180 to 183 divide by it: at 1000 pulses per
    // unit, a value of 5000 becomes 5.0.
    const double zScale = axisPulsesPerUnit[ZAxis];
    switch (code) {
    case 110: {
        const QString text = messageText(record);
        // The comparison is exact. A different text does not stop the program, but the current
        // point is still saved below.
        if (text == QLatin1String("0x10") || text == QLatin1String("0x20")) {
            kmessage(tr("Error:") + QLatin1Char(' ') + tr("Trigger activated.") + QLatin1Char(' ') +
                         tr("Program stopped!"),
                     1);
            stopProgram(TriggerStopReason);
        }
        saveCurrentPoint(2, false);
        break;
    }
    case 140:
        handWheelMessage(word(params, 0), word(params, 1));
        break;
    case 141: {
        // The board's PLC sends the value's high word with its bytes swapped.
        const quint32 value = quint32(params[4]) | quint32(params[5]) << 8 |
                              quint32(params[7]) << 16 | quint32(params[6]) << 24;
        // Example: parameter bytes 4 to 7 of 34 12 00 01 (hex) give the low word 0x1234 and the
        // high word 0x0001, so the variable receives 0x00011234, which is 70196.
        setGVariable(word(params, 0), qint32(value));
        break;
    }
    case 144: {
        const double second = long32(params, 1) / zScale;
        setVariable(ManualOffsetZ, long32(params, 0) / zScale);
        setVariable(ManualOffsetZ2, second);
        setVariable(HeadMeasureY0, second);
        qDebug() << "GVAR_OFFSETZ_MANUAL" << second;
        break;
    }
    case 145:
        // A raw value of 268435456 (2^28) becomes 90 degrees. Multiplying by the double 360.0
        // first keeps the product out of integer arithmetic, where it would overflow.
        setVariable(AngleVariable, long32(params, 0) * 360.0 / AngleUnits);
        break;
    case 151:
        kmessage(tr("Soft Limits Stop"), 1);
        break;
    case 153:
        // The variable number is a full 32 bits here, unlike the word of code 141, because
        // plcVariableMessage also takes numbers from 100000 up.
        plcVariableMessage(quint32(long32(params, 0)), long32(params, 1));
        break;
    case 154: {
        const int n = word(params, 0);
        int value = 0;
        if (n == NoVariable)
            value = 0;
        else if (n > LastGVariable)
            value = getIVariablePLC(unsigned(n));
        else
            value = getIVariable(n);
        // The value goes out low word first. Converting it to quint32 before the shift keeps
        // negative values well defined: -2 is sent as 0xFFFE and 0xFFFF.
        unsigned short reply[3] = {ValueReply, quint16(quint32(value) & 0xffff),
                                   quint16(quint32(value) >> 16)};
        setZelSlaveVariables(MainBoardSlave, MailboxVariable, 7, reply);
        break;
    }
    case 165:
        qDebug() << "count16:" << word(params, 0) << "=" << word(params, 1);
        break;
    case 180:
    case 181:
    case 182:
    case 183: {
        // The code selects the measuring slot. Code 182 gives k = 2 and writes variables 7583
        // (7573 + 5 * 2) and 8142 (8140 + 2); code 180 writes the base variables and 5493 as well.
        const int k = code - 180;
        const double x = long32(params, 0) / zScale;
        const double y = long32(params, 1) / zScale;
        if (k == 0) {
            setVariable(ManualOffsetZ2, y);
            setVariable(HeadMeasureY0, y);
            setVariable(HeadMeasureX, x);
        } else {
            setGVariable(HeadMeasureY0 + 5 * k, y);
            setGVariable(HeadMeasureX + k, x);
        }
        updateDisplay(QStringLiteral("cnc-gvariable-%1").arg(HeadMeasureX + k), x);
        break;
    }
    case 501: {
        const QString text = QStringLiteral("\"%1\" ").arg(messageText(record)) +
                             tr("PLC procedure wasn't found.") + QLatin1Char(' ') +
                             tr("Execution terminated.");
        kmessage(text, 1);
        qDebug().noquote() << text;
        stopProgram(PlcProcedureMissingReason);
        break;
    }
    case 1005:
    case 1006:
        dispatchPlcPause(record);
        break;
    case 1090: {
        int args[4] = {word(params, 0), word(params, 1), word(params, 2), word(params, 3)};
        cameraTakeShot(args);
        break;
    }
    case 1093:
        startCameraEvent();
        break;
    case 1094:
        finishCameraEvent();
        break;
    case 1098:
        qDebug() << "PLCCMD_PLC_DEBUG://1098:" << word(params, 0) << word(params, 1)
                 << word(params, 2) << word(params, 3);
        break;
    case 1100:
        dispatchMessage8(params);
        break;
    case 65501:
        kmessage(tr("Step motor short circuit.") + QLatin1Char(' ') + tr("Execution terminated."),
                 1);
        saveCurrentPoint(2, false);
        break;
    case 65535: {
        // The first byte is shown signed, so 0xFE prints as -2. The address comes from bytes 2 and
        // 3, low byte first: 34 12 (hex) prints as 0x1234.
        const QString text = QString::asprintf("%d: PLC/VM Error at 0x%02x", int(qint8(params[0])),
                                               unsigned(params[2] | params[3] << 8));
        kmessage(text, 1);
        qDebug().noquote() << text;
        break;
    }
    default:
        // The code is logged as signed, so 65530 appears as -6.
        qDebug().noquote() << "ZelCNC::dispatchMessage(" << qint16(code) << ")  Unknown!";
    }
}

// Stores the count for the wheel's index and then passes it to the pendants set to that index. The
// count is stored even when no pendant uses it.
void ZelCNC::handWheelMessage(unsigned index, unsigned count)
{
    // Keeps the index within 0 to 15, which bounds the write to handWheelCounts and keeps the
    // variable between 8980 and 8995.
    if (index >= unsigned(HandWheels))
        return;
    handWheelCounts[index] = count;
    setVariable(HandWheelVariable + int(index), count);
    for (int i = 0; i < mpg_wheels.size(); ++i) {
        // A reference is needed so that the update reaches the wheel in the list and not a copy.
        // The loop does not stop at the first match, so several entries may share one index.
        ZelPendant &wheel = mpg_wheels[i];
        if (wheel.wheel_index != int(index))
            continue;
        const int selector = wheel.axis_type;
        if (selector <= 8 || selector == 101 || selector == 102 || selector == 129 ||
            selector == 130 || selector == 255) {
            wheel.updateMPG(count);
            qDebug() << "PendantHard - update MPG/" << index << "/" << count << "id=" << i;
        } else if (selector == 100) {
            // Selector 100 feeds the soft pendant's wheel in addition to the matching one.
            soft_pendant_wheel.updateMPG2(count);
            wheel.updateMPG(count);
        }
    }
}

// Routes a PLC value by its variable number. The order of the tests matters: the print range and
// the extended ranges lie above 15999, so they must come before the branch that drops higher
// numbers, and the two arc voltage variables must come before the plain write.
void ZelCNC::plcVariableMessage(quint32 n, qint32 v)
{
    if (n >= 20000 && n <= 20099) {
        kmessage(QString::asprintf("PLC: print variable /%d/  %d (0x%x)", int(n), v, unsigned(v)),
                 1);
    } else if ((n >= 100000 && n <= 109999) || (n >= 64000 && n <= 64999)) {
        setGVariableExtended(n, v);
    } else if (n > unsigned(LastGVariable)) {
        // Nothing else is written above the register file.
    } else if (n == unsigned(ArcVoltageChannels)) {
        arcVoltageUpdating = true;
        // The value packs a channel in its top byte and a reading in the lower 24 bits. For
        // example, 0x02000FA0 is channel 2 with the reading 4000, and its voltage goes to variable
        // 7016 (7012 + 2 * 2).
        const qint32 raw = v & 0xffffff;
        const int channel = v >> 24;
        if (channel >= 1 && channel <= 3) {
            const double volts =
                (raw - iround(getFVariable(ArcVoltageOffset))) * thc_arc_voltage_kv;
            setGVariable(7012 + 2 * channel, volts);
            measuredArcVoltages[size_t(channel)] = volts;
        } else if (channel == 0) {
            takeArcVoltageReference(raw);
        }
        arcVoltageUpdating = false;
        // Only the reading is stored, without the channel byte, and this happens after the
        // updating flag is cleared. Channels outside 0 to 3 change no voltage but still reach this
        // write.
        setGVariable(ArcVoltageChannels, raw);
    } else if (n == unsigned(ArcVoltageReference)) {
        arcVoltageUpdating = true;
        takeArcVoltageReference(v);
        arcVoltageUpdating = false;
        setGVariable(ArcVoltageReference, v);
    } else {
        setGVariable(int(n), v);
    }
}

void ZelCNC::takeArcVoltageReference(qint32 raw)
{
    const double reference = (raw - getFVariable(ArcVoltageOffset)) * thc_arc_voltage_kv;
    // A reference that differs by no more than 1e-6 counts as already taken, so a board that
    // repeats the same value does not trigger all the writes below again.
    if (qAbs(reference - arcVoltageReference) <= 1e-6)
        return;
    // The 0xa3 in this key is 163, the same number as ArcVoltageBoardVariable; change the two
    // together.
    setItem(QStringLiteral("cnc-variable-0xa3"),
            double(raw - iround(getFVariable(ArcVoltageOffset))));
    arcVoltageReference = reference;
    setItem(QStringLiteral("thc-arc-voltage-ref"), reference);
    setItem(QStringLiteral("cnc-gvariable-7011"), reference);
    setVariable(ArcVoltageOffset, 0);
    setVariable(ArcVoltage, reference);
    updateXmlCncVar(MainBoardSlave, ArcVoltageBoardVariable, raw);
    // The height control keeps the sampled reference; the controller has it already.
    storeArcVoltageRef(reference, false, 0);
}

void ZelCNC::dispatchMessage8(const unsigned char *params)
{
    const int code = word(params, 0);
    const int value = word(params, 1);
    // Codes 1200 to 1215 carry the event number in the code itself: 1203 is passed on as number 3,
    // with the value as the first argument.
    if (code >= 1200 && code <= 1215) {
        handleBroadcastEvent(value, code - 1200);
        return;
    }
    switch (code) {
    case 120:
        spindleSpeedReceived(value);
        break;
    case 146:
        showPLCUserMessage(value);
        break;
    case 160:
        setGVariable(LatheGears, value);
        qDebug() << "PLC_MESSAGE_LATHE_GEARS:" << value;
        break;
    case 169:
        sendRimMessage(0, value);
        break;
    case 170:
        sendRimMessage(1, value);
        break;
    default:
        qDebug() << "Message8:" << code << value;
    }
}

// The third argument is passed separately as well as inside the array. The array is a local of
// dispatchMessage, so the pointer must not be kept after the call returns.
void ZelCNC::cameraTakeShot(int *args)
{
    qDebug() << "ZelCNC::cameraTakeShot" << args[0] << args[1] << args[2] << args[3];
    if (m_measurement)
        m_measurement->cameraTakeShot(args[2], args);
}

void ZelCNC::startCameraEvent()
{
    qDebug() << "ZelCNC::startCameraEvent";
    // m_measurement may be null. The camera methods here then pass nothing on, so the board's
    // camera messages can arrive at any time.
    if (m_measurement)
        m_measurement->startCameraEvent();
}

void ZelCNC::finishCameraEvent()
{
    qDebug() << "ZelCNC::finishCameraEvent";
    if (m_measurement)
        m_measurement->finishCameraEvent();
}

void ZelCNC::cameraMatchDataReady()
{
    if (m_measurement)
        m_measurement->cameraMatchDataReady();
}

// The two arguments are left unnamed because the measurement is told only that a camera connected.
void ZelCNC::cameraConnected(int, int)
{
    if (m_measurement)
        m_measurement->cameraConnected();
}

void ZelCNC::cameraCalibrate()
{
    if (m_measurement)
        m_measurement->cameraCalibrate();
}

void ZelCNC::adjustCameraCalibration()
{
    if (m_measurement)
        m_measurement->adjustCameraCalibration();
}

void ZelCNC::openCameraReport()
{
    if (m_measurement)
        m_measurement->openCameraReport();
}

void ZelCNC::incVisionProgress()
{
    if (m_measurement)
        m_measurement->incVisionProgress();
}
