// Board configuration records of motion, limits, inputs and outputs, timers, the spindle
// inverter link, the QX15 board and the extra axis: mailbox records to the main board, in the
// short form {code, low word, high word} or the long form {code, four words}.
#include <machine/machineshared.h>
#include <machine/zelcnc.h>

#include <core/numeric.h>

#include <QDebug>
#include <cmath>
#include <cstring>

// This number is written through setZelDevVar straight to the main board, not as a mailbox code
// such as 74.
static const int SoftStopTimeVariable = 27;
// The mailbox with its two further variables 215 and 216.
static const unsigned LongRecordMask = 31;
// Fills the high word of record 75 when a limit is switched off, in place of a sensor number.
static const unsigned short NoSensor = 0xFFFF;
// The largest count that fits the 24 bits below the axis byte of record 169.
static const int MaxBacklashSteps = 0xFFFFFF;
// At this cap the value times 2^32 stays below 2^39, so it fits the three words that
// sendAxisAccelerations gives it.
static const double MaxBoardAcceleration = 127.0;
static const double QX15Firmware = 17.0;
// Each timer owns four G-variables from here: timer 1 has 8104 to 8107, with its on flag at offset
// 0.
static const int TimerFirstVariable = 8100;
static const int Timers = 4;
// Goes into the fourth word of records 336 and 338 when they carry fixed-point numbers; as doubles
// they need that word for the value.
static const int FixedPointGearFirmwareMark = 7;

// The IEEE-754 bits of a double, for the long records.
static quint64 doubleBits(double value)
{
    quint64 bits = 0;
    // Copying the bytes avoids reading a double through an integer pointer, which the language
    // leaves undefined.
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

static unsigned short low16(qint64 value)
{
    // The detour through unsigned makes negative input well defined: -1 gives 0xFFFF.
    return quint16(quint64(value) & 0xFFFF);
}

static bool rotaryKind(int kind)
{
    // Kind 9 falls between the two tests and is not rotary, so updateK4Display leaves its factor
    // at 1.
    return (kind >= 3 && kind <= 8) || kind == 10;
}

void ZelCNC::sendExtVariableLong(unsigned short code, unsigned short w1, unsigned short w2,
                                 unsigned short w3, unsigned short w4)
{
    // The array order is the order of the words on the board, and mask 31 has one bit set for each
    // of the five entries.
    unsigned short values[5] = {code, w1, w2, w3, w4};
    setZelSlaveVariables(MainBoardSlave, MailboxVariable, LongRecordMask, values);
}

void ZelCNC::sendExtVariable64(unsigned short code, quint64 value)
{
    // The lowest word goes first. The double 1.0 has the bits 0x3FF0000000000000 and leaves as 0,
    // 0, 0, 0x3FF0.
    sendExtVariableLong(code, quint16(value), quint16(value >> 16), quint16(value >> 32),
                        quint16(value >> 48));
}

// Returns false for infinity and for NaN, so 5/0 and 0/0 are both caught. Callers must test before
// rounding, since neither has an integer value.
bool ZelCNC::finiteRecordValue(double value, unsigned short code)
{
    // A setting of 0 below a division: the board gets nothing rather than a wrapped value.
    if (std::isfinite(value))
        return true;
    qDebug() << "Error: configuration record not sent, division by zero: code" << code;
    return false;
}

void ZelCNC::sendExtVariableQuotient(unsigned short code, double numerator, double denominator,
                                     double scale)
{
    // A zero denominator does not trap in floating point; it yields infinity or NaN, which the
    // next test stops. With 50, 250 and a scale of 1000 the record carries 200.
    const double value = numerator / denominator * scale;
    if (finiteRecordValue(value, code))
        sendExtVariable(code, iround(value));
}

double ZelCNC::controllerCycleTime() const
{
    const double period = interpolation_period;
    // Double overspeed counts two interpolation periods as one cycle, which halves the filter
    // count that sendInputsXorMask derives from it.
    return xml_cfg.overspeed_2x ? 2.0 * period : period;
}

double ZelCNC::boardAcceleration(int axis) const
{
    // The board's acceleration word without its 24 fraction bits (a power of two: exact).
    const double word = boardAccelerationWord(acceleration(axis), axisPulsesPerUnit[size_t(axis)]);
    // Dividing by 2^24 undoes the scaling of the word. The cap holds for both users of this value,
    // the doubles of sendQX15Config and the fixed-point records of sendAxisAccelerations.
    return qMin(word / 16777216.0, MaxBoardAcceleration);
}

void ZelCNC::setSoftStopTime(double s)
{
    // One millisecond is the floor, so zero or a negative time still gives a valid stop time.
    soft_stop_time = qMax(s, 0.001);
    sendSoftStopTime();
}

void ZelCNC::setLimitsStopTime(double s)
{
    // Stores the time without sending it. It reaches the board with the next sendSoftStopTime, so
    // call this before setSoftStopTime when both change.
    limit_switch_stop_time = qMax(s, 0.001);
}

void ZelCNC::sendSoftStopTime()
{
    // Seconds become whole milliseconds and are bounded here too: 20 s is sent as 15000, and the
    // limit switch time below ends at 10000.
    setZelDevVar(MainBoardSlave, SoftStopTimeVariable,
                 qBound(1, iround(soft_stop_time * 1000.0), 15000));
    sendExtVariable(74, qBound(1, iround(limit_switch_stop_time * 1000.0), 10000));
}

void ZelCNC::sendBacklashData()
{
    for (int axis = 0; axis < Axes; ++axis) {
        // A negative backlash would reach into the axis byte.
        const int steps =
            qBound(0, iround(backlash[size_t(axis)] * axisPulsesPerUnit[size_t(axis)]),
                   MaxBacklashSteps);
        // Axis in the top byte, steps below. A backlash of 0.05 at 400 pulses per unit is 20
        // steps, so axis 2 sends 0x02000014.
        sendExtVariable(169, (axis << 24) | steps);
    }
}

void ZelCNC::sendCV2Accel()
{
    for (int axis = 0; axis < Axes; ++axis) {
        // The axis number sits in the top four bits of the word and the rest is the same for every
        // axis. Axis 1 sends 0x1F000000 here and 0x11FBA3C2 in the next record.
        sendExtVariable(184, ((axis << 12) | 0x0F00) << 16);
        sendExtVariable(185, (((axis << 12) | 0x01FB) << 16) | 0xA3C2);
    }
}

void ZelCNC::sendMotorSmooth()
{
    // Nothing is sent or remembered while the work status is not 0, so a value changed then needs
    // another call afterwards.
    if (workStatus() != 0)
        return;
    for (int axis = 0; axis < Axes; ++axis) {
        // A tangential knife motor turns without smoothing.
        const int smoothing = (motor_matrix[size_t(axis)] & 0x0F) == 9 ? 1 : motor_smooth;
        // The mask keeps a large or negative smoothing value out of the axis byte. Axis 3 with
        // smoothing 5 sends 0x03000005.
        sendExtVariable(187, (axis << 24) | (smoothing & 0xFFFFFF));
    }
}

void ZelCNC::sendZelTimers()
{
    for (unsigned t = 0; t < unsigned(Timers); ++t) {
        const int base = TimerFirstVariable + 4 * int(t);
        // Both values go out before the on flag, so a timer is not switched on ahead of the
        // settings that belong to it.
        sendZelTimerParam(t, 2, unsigned(iround(getFVariable(base + 2))));
        sendZelTimerParam(t, 3, unsigned(iround(getFVariable(base + 3))));
        sendZelTimerParam(t, 0, getFVariable(base) != 0.0 ? 1 : 0);
    }
}

// Builds one timer record with the timer number in the top byte. For type 0 the value is just an
// on flag and the low word is read from the G-variables here; for types 2 and 3 the value itself
// is sent. Other types and timers past the last send nothing.
void ZelCNC::sendZelTimerParam(unsigned timer, unsigned type, unsigned value)
{
    if (timer >= unsigned(Timers))
        return;
    const unsigned high = timer << 8;
    switch (type) {
    case 0: {
        const unsigned low = quint16(iround(getFVariable(TimerFirstVariable + 4 * int(timer) + 1)));
        // The flag is bit 1 of the high word. Timer 2, switched on with 5 in its second
        // G-variable, gives 0x02020005.
        sendExtVariable(171, int(((high | (value != 0 ? 2 : 0)) << 16) | low));
        break;
    }
    case 2:
    case 3:
        // The value has 24 bits, its upper eight sharing the high word with the timer number. For
        // timer 1, 100000 (0x186A0) becomes 0x010186A0; higher bits are cut off.
        sendExtVariable(type == 2 ? 172 : 173,
                        int(((high | ((value >> 16) & 0xFF)) << 16) | (value & 0xFFFF)));
        break;
    default:
        break;
    }
}

void ZelCNC::sendOutputsXorMask(unsigned low, unsigned high)
{
    sendExtVariable(34, int(low));
    sendExtVariable(35, int(high));
}

void ZelCNC::sendInputsXorMask()
{
    sendExtVariable(82, int(inputs_xor_mask));
    sendExtVariable(83, int(inputs_xor_mask_hi64));
    sendExtVariable(322, int(inputs_xor_mask_hi96));
    sendExtVariable(326, int(adc_inversion_mask));
    // Turns the filter time into a number of controller cycles: 10 with a cycle time of 0.001
    // gives 10, and 5 when overspeed doubles the cycle. A cycle time of 0 withholds record 341
    // alone.
    const double filter = ifilter / (controllerCycleTime() * 1000.0);
    if (finiteRecordValue(filter, 341))
        sendExtVariable(341, int(qMin(unsigned(iround(filter)), 10000u)));
    sendExtVariable(342, qBound(1, iround(kfilter), 250));
}

void ZelCNC::sendHardLimit(int side, int axis, bool enabled)
{
    const int sensor = hard_limit_sensor[side][axis];
    const bool inverted = enabled && hard_limit_inverted[side][axis] != 0;
    // The low word holds the axis, the side in bit 8 and the inversion in bit 9. Side 1 of axis 2
    // with inverted sensor 5 gives 0x00050302; the same limit switched off gives 0xFFFF0102.
    const int low = axis | (side << 8) | (inverted ? 0x200 : 0);
    const int high = enabled ? quint16(sensor) : NoSensor;
    sendExtVariable(75, (high << 16) | low);
}

void ZelCNC::setHardLimit(unsigned char side, unsigned char axis, unsigned char sensor,
                          unsigned char inverted)
{
    // Side and axis index the arrays below, so they are checked before anything is stored.
    if (side > 1 || axis >= Axes) {
        qDebug() << "setHardLimit(): illegal side/axis:" << side << axis;
        return;
    }
    hard_limit_sensor[side][axis] = sensor;
    hard_limit_inverted[side][axis] = inverted;
    // The bit records that this limit is in use. sendHardLimits and updateAxisPlusCfg read it
    // later, so it has to be set along with the sensor.
    hard_limit_enabled[side] |= 1 << axis;
    sendHardLimit(side, axis, true);
}

void ZelCNC::sendHardLimits()
{
    for (int axis = 0; axis < Axes; ++axis) {
        for (int side = 0; side < 2; ++side)
            sendHardLimit(side, axis, (hard_limit_enabled[side] >> axis) & 1);
    }
}

void ZelCNC::sendHardLimitsOff()
{
    // Switches the limits off on the board only. The stored sensors and enable bits stay as they
    // are, so sendHardLimits can restore them.
    for (int axis = 0; axis < Axes; ++axis) {
        for (int side = 0; side < 2; ++side)
            sendHardLimit(side, axis, false);
    }
}

// An inverter address takes part only when it is selected by its G-variable and given.
int ZelCNC::inverterAddress(int inverter)
{
    const int address = inverter_address[size_t(inverter)];
    // Returns 0 for an inverter that is not to be polled, which leaves its byte empty in records
    // 53 and 98.
    if (getFVariable(7221 + inverter) == 0.0 || address < 0)
        return 0;
    return address & 0xFF;
}

void ZelCNC::sendSpindleModbusMask()
{
    if (!inverter_enabled) {
        // Zeros are sent rather than nothing, so addresses from an earlier setup do not stay in
        // force.
        sendExtVariable(53, 0);
        sendExtVariable(98, 0);
        return;
    }
    // Bit 0 is set, the first address starts at bit 3 and the speed at bit 8. Addresses 1 and 2
    // with speed 3 give the low word 0x0309 and the high word 0x0201.
    const int low53 = (1 | (inverterAddress(0) * 8) | (rs485_speed << 8)) & 0xFFFF;
    const int high53 = inverterAddress(0) | (inverterAddress(1) << 8);
    sendExtVariable(53, (high53 << 16) | low53);
    sendExtVariable(98, (inverterAddress(2) | (inverterAddress(3) << 8)) << 16);
}

void ZelCNC::sendSpindleModbus()
{
    if (inverter_enabled) {
        // The line format goes out first, then the addresses, then the registers, with record 180
        // closing the sequence whether the link is on or off.
        sendExtVariable(100, ((rs485_2stops ? 1 : 0) << 16) | (rs485_parity << 8) |
                                 (rs485_8bits ? 1 : 0));
        sendSpindleModbusMask();
        // Two registers share this record, each cut to 16 bits so that a negative one cannot spill
        // into the other.
        sendExtVariable(54, (low16(inverter_registers[1]) << 16) | low16(inverter_registers[0]));
        sendExtVariable(55, inverter_registers_mask);
        for (int i = 0; i < 8; ++i)
            sendExtVariable(quint16(56 + i), inverter_registers[size_t(i)]);
    } else {
        sendSpindleModbusMask();
        sendExtVariable(54, 0);
        sendExtVariable(55, 0);
    }
    sendExtVariable(180, 31);
}

void ZelCNC::offSpindleModbus()
{
    // Clears just the register mask. Addresses and line format are not touched, and
    // sendSpindleModbus puts the mask back.
    sendExtVariable(55, 0);
}

void ZelCNC::sendSpindleDacChannel()
{
    if (boardName().startsWith(QLatin1String("000QX010")) ||
        boardName().startsWith(QLatin1String("000QX015")))
        sendExtVariable(1125, spindle_dac_channel);
}

void ZelCNC::sendIOMappingCfg()
{
    // Goes ahead of the entries, and is sent even when the list is empty.
    sendExtVariable(80, 0);
    for (int i = 0; i < int(iomapping.size()); ++i) {
        const iomapping_entry &entry = iomapping[size_t(i)];
        const int type = entry.io_type;
        if (type < 0 || type > 11) {
            qDebug() << "IOMapping: Wrong Mapping_Type ID:" << type;
            // A skipped entry still uses up its index, so the numbers in the records match
            // positions in the list and may have gaps.
            continue;
        }
        if (type == 0 || type == 6 || type == 7)
            continue;
        const bool ranged = type >= 8;
        // Types 8 to 11 all travel as type 8, with 1 to 4 placed from bit 9 of the device word to
        // tell them apart. Type 10 adds 3 << 9, which is 0x600.
        sendExtVariableLong(81, quint16(((ranged ? 8 : type) << 8) | i),
                            quint16(entry.io_device | (ranged ? (type - 7) << 9 : 0)),
                            quint16(entry.io_source), quint16(entry.io_dest));
    }
}

void ZelCNC::sendADCMappingCfg()
{
    for (int channel = 0; channel < int(adc_mapping.size()); ++channel) {
        const int word = adc_mapping[size_t(channel)];
        // Every channel gets a record. If the low five bits are 0 the whole word is sent as 0:
        // 0x0120 becomes 0, while 0x0123 goes unchanged.
        sendExtVariable(176, (channel << 16) | ((word & 0x1F) != 0 ? (word & 0xFFFF) : 0));
    }
}

void ZelCNC::sendQX15Config()
{
    // Older firmware gets none of these records.
    if (firmwareVersion() < QX15Firmware)
        return;
    // The code ranges start 16 apart, so more than sixteen axes would make one range run into the
    // next.
    for (int axis = 0; axis < Axes; ++axis)
        sendExtVariable64(quint16(8192 + axis), doubleBits(axisPulsesPerUnit[size_t(axis)]));
    for (int axis = 0; axis < Axes; ++axis)
        sendExtVariable64(quint16(8208 + axis), doubleBits(boardAcceleration(axis)));
    sendExtVariable(8224, border_jog_mask & 0xFFFF);
    for (int axis = 0; axis < Axes; ++axis) {
        sendExtVariable(quint16(8225 + axis), iround(border_jog_distance[size_t(axis)]));
        sendExtVariable(quint16(8241 + axis), iround(border_slow_down[size_t(axis)] * 100.0));
    }
}

void ZelCNC::sendAxisAccelerations()
{
    for (int axis = 0; axis < Axes; ++axis) {
        // Fixed point with 32 fraction bits: 1.5 is 0x180000000 and leaves as the words 0, 0x8000
        // and 1, followed by the axis.
        const qint64 fixed = qint64(std::trunc(boardAcceleration(axis) * 4294967296.0));
        sendExtVariableLong(168, quint16(fixed), quint16(fixed >> 16), quint16(fixed >> 32),
                            quint16(axis));
    }
}

void ZelCNC::sendGearCutterCfg()
{
    const double ratio = getFVariable(9251);
    const double sync = getFVariable(9252);
    if (firmwareVersion() < QX15Firmware) {
        for (const auto &record : {std::make_pair(336, ratio), std::make_pair(338, sync)}) {
            // Older firmware takes both numbers with 24 fraction bits, and the sync value
            // undivided. A ratio of 1.5 becomes 0x01800000.
            const qint64 fixed = std::llround(record.second * 16777216.0);
            sendExtVariableLong(quint16(record.first), quint16(fixed), quint16(fixed >> 16),
                                quint16(fixed >> 32), FixedPointGearFirmwareMark);
        }
        return;
    }
    sendExtVariable64(336, doubleBits(ratio));
    // Newer firmware gets the sync value already divided by the size of the ratio: 10 with a ratio
    // of -2 gives 5. With a ratio of 0 record 338 is left out and the others still go.
    const double quotient = sync / std::fabs(ratio);
    if (finiteRecordValue(quotient, 338))
        sendExtVariable64(338, doubleBits(quotient));
    sendExtVariable64(339, doubleBits(gear_r_ratio));
    sendExtVariable64(340, doubleBits(gear_l_ratio));
    sendExtVariable64(352, doubleBits(gear_sync_filter));
    sendExtVariable(353, gear_encoder & 0xFFFF);
}

void ZelCNC::updateAxisPlusCfg()
{
    const bool focusAxis = laser_focus_axis || machineType() == 4;
    if (focusAxis || thc_axis_plus0 != 0)
        sendExtVariable(5539, 1);
    if (focusAxis)
        setVariable(5701, 6);
    // Sent in both cases, so the board's value returns to 0 when there is no focus axis.
    sendExtVariable(5701, focusAxis ? 6 : 0);

    const double rapidZ = rapidSpeed(2);
    const double accelerationZ = acceleration(2);
    sendExtVariable(8330, iround(rapidZ * 60.0));
    // Speed over acceleration is the time to reach rapid speed, here in thousandths: 50 and 250
    // give 200.
    sendExtVariableQuotient(8331, rapidZ, accelerationZ, 1000.0);
    sendExtVariable(1194, iround(rapidZ * 60.0));
    sendExtVariable(8511, iround(axes_plus[0].plus_pulses_per_unit * 1000.0));
    sendExtVariable(1195, iround(getFVariable(7020) * 1000.0));

    int negative = axes_plus[0].plus_hlimit_minus;
    int positive = axes_plus[0].plus_hlimit_plus;
    // Bit 2 stands for axis 2. A hard limit set for that axis takes precedence over the sensor of
    // the extra axis, separately for each side.
    if (hard_limit_enabled[0] & 4)
        negative = hard_limit_sensor[0][2];
    if (hard_limit_enabled[1] & 4)
        positive = hard_limit_sensor[1][2];
    sendExtVariable(8525, ((positive & 0xFF) << 8) | (negative & 0xFF));
    sendExtVariable(8505, ((axes_plus[1].plus_hlimit_plus & 0xFF) << 8) |
                              (axes_plus[1].plus_hlimit_minus & 0xFF));

    double s = getFVariable(7053);
    // A speed of 0.01 or less counts as not given, and G-variable 7050 stands in for it.
    if (s <= 0.01)
        s = getFVariable(7050);
    const double speed = convertSpeed(2, s);
    const int o = iround(speed * 60.0);
    // A speed that rounds to 0 sends neither record.
    if (o > 0) {
        sendExtVariableQuotient(8342, speed, accelerationZ, 1000.0);
        sendExtVariable(8341, o);
    }
}

void ZelCNC::updateK4Display()
{
    // The factors turn radians into the displayed unit. A quarter turn shows as 90 by default,
    // 1.5708 for setting 1 and 100 for setting 2.
    double angular = 180.0 / M_PI;
    if (display_dimension_angular == 1)
        angular = 1.0;
    else if (display_dimension_angular == 2)
        angular = 200.0 / M_PI;
    for (int axis = 0; axis < Axes; ++axis)
        axisDisplayFactors[size_t(axis)] = rotaryKind(axisType(axis)) ? angular : 1.0;
}
