// The torch height control's configuration: its start values, and the pushes of the settings
// to the height-control board (device 5), to the controller's own height control (controller
// and extended variables) and to every switched-on external unit (mailbox code 96), the kerf
// detection, the gain ratio, the stop on alarms and the divider update. GUI thread.
#include <machine/machineshared.h>
#include <machine/zelcnc.h>

#include <core/kcalibrationhc.h>
#include <core/kxmlitem.h>
#include <core/numeric.h>
#include <machine/kcutchartsbase.h>
#include <machine/laser_cutchart_t.h>
#include <motion/markerdevice.h>

#include <QDebug>
#include <QMutexLocker>
#include <cmath>

namespace
{

// The controller's height-control registers.
constexpr int ThcCommandVariable = 147;
constexpr quint16 ThcConfigureCommand = 0x7777;
constexpr int ThcRatioVariable = 148;
constexpr int ThcGainsVariable = 152;
constexpr int ThcSpeedVariable = 156;
constexpr int ThcAccelerationVariable = 160;
constexpr int ThcRunVariable = 164;
constexpr int ThcDeadZoneVariable = 165;
constexpr int ThcAccelRatioVariable = 184;
// The unit mailbox code of a height-control setting: (value x 256) + board variable.
constexpr quint16 UnitThcCode = 96;
// The unit variable that takes the controller input of the first channel.
constexpr int UnitThcInputVariable = 162;
// The hand wheel that offsets the height-control Z.
constexpr int ThcWheelCode = 0x5050;
// The firmware from which the controller takes the per-channel settings.
constexpr double ChannelFirmware = 15.0399;
constexpr double TwoPow32 = 4294967296.0;
constexpr int DeadZoneMax = 20;
// The kerf detection value of a laser head with its own height control.
constexpr int KerfDetectionOff = 10000000;
// Both halves of the enable word carry the flag.
constexpr int EnableHalves = 0x10001;
constexpr double StartKv = 0.0732;

// Rounds first and clamps afterwards, so a negative setting goes out as 0 and one beyond the scale
// as BoardFullScale. A jog speed of 150 % therefore gives the same word as 100 %.
int boardWord(double x)
{
    return qBound(0, iround(x), BoardFullScale);
}

} // namespace

void ZelCNC::initThcCfg()
{
    thc_height_range = 100;
    m_thcEnabled = 0;
    thc_arc_voltage_kv = StartKv;
    thc_on_delay = 2.0;
    thc_restart_delay = 0;
    thc_lift_unit_type = 0;
    thc_jog_speed = 0;
    {
        // The port is also written by thcItem, under this same lock. Keep every write of it inside
        // the lock.
        QMutexLocker lock(&plcEventsLock);
        thc_low_speed_port = 63;
    }
    thc_low_speed_radius = 0;
    thc_p_pos = 512;
    thc_p_neg = 512;
    thc_i_pos = 0;
    thc_i_neg = 0;
    thc_pid_max_speed_rise = 0;
    thc_pid_max_speed_descent = 0;
    thc_diagnostic = 0;
    thc_jump_height = 0;
    thc_jump_duration = 0;
    thc_jump_back = 100;
    thc_jump_speed = 100;
    thc_jog_accepted = 0;
    thc_count = 1;
    thc_dc_control = 0;
    thc_channel.fill(0);
    // With control 0 on the first channel, thcConfigure stops before it writes the setting block
    // to the height-control board.
    thc_control.fill(0);
    thc_axis_plus0 = 0;
    thc_axis_plus1 = 0;
    thc_current_ref = 0;
    thc_channel_refs.fill(0);
    for (int n : {7011, 7014, 7016, 7018})
        setVariable(n, 0);
}

// Gives the divisor for every conversion from volts to board counts, so the result must stay above
// 0. A zero, a negative number and a NaN all fail the comparison and yield StartKv, while the
// stored field is left as it is.
double ZelCNC::thcKv() const
{
    if (thc_arc_voltage_kv > 0)
        return thc_arc_voltage_kv;
    qDebug() << "ZelCNC: arc voltage divider Kv" << thc_arc_voltage_kv
             << "not usable, 0.0732 taken";
    return StartKv;
}

// Volts divided by Kv give counts. The offset in G-variable 7012 is already in counts, so it is
// added after the division, and the sum is rounded once. For example, 120 V at Kv 0.0732 is
// 1639.34, and with an offset of 10 the board gets 1649.
int ZelCNC::thcBoardReference(double reference)
{
    return iround(reference / thcKv() + getFVariable(7012));
}

// Board variables 25 to 28 are computed in this one place for the board's block, the single item
// writes and the external units, so the three cannot drift apart. A jump height of 50 in a range
// of 100 gives half of BoardFullScale, and a duration of 0.25 gives 250.
int ZelCNC::thcJumpValue(int n) const
{
    switch (n) {
    case 25:
        // A height range of 0 scales nothing: no jump.
        return thc_height_range > 0 ? boardWord(BoardFullScale * thc_jump_height / thc_height_range)
                                    : 0;
    case 26:
        return boardWord(1000.0 * thc_jump_duration);
    case 27:
        return boardWord(BoardFullScale * thc_jump_speed / 100.0);
    case 28:
        return boardWord(10.0 * thc_jump_back);
    default:
        return 0;
    }
}

// The pointer is tested before the enable variable is read. Callers rely on this: after a true
// result they use multidev(index) without a null check of their own.
bool ZelCNC::thcUnitOn(int index)
{
    return multidev(index) && getIVariable(FirstUnitEnabled + index) != 0;
}

void ZelCNC::sendUnitThcSetting(MarkerDevice *unit, int value, int index)
{
    // The variable number fills the low byte and the value the 24 bits above it. Value 4000 for
    // variable 22 makes 0xFA016, sent as 0xA016 and then 0x000F. A negative value wraps in
    // unsigned arithmetic and keeps its two's complement form in those 24 bits, so the index must
    // stay below 256.
    const quint32 word = quint32(value) * 256u + quint32(index);
    unsigned short values[3] = {UnitThcCode, quint16(word & 0xFFFF), quint16(word >> 16)};
    unit->setVariables(MarkerDevice::MailboxVariable, 7, values);
}

void ZelCNC::sendUnitsThcSetting(int value, int index)
{
    for (int i = 0; i < multidevCount(); ++i) {
        if (thcUnitOn(i))
            sendUnitThcSetting(multidev(i), value, index);
    }
}

// Splits the value into 16-bit words, lowest first, and selects as many variables from first
// upwards: 3 words give mask 7 and carry 48 bits. Negative values go out in two's complement. Pass
// at most 4 words, because the mask must not select more than the array holds.
void ZelCNC::sendControllerWords(int first, qint64 value, int words)
{
    unsigned short values[4] = {};
    for (int k = 0; k < words && k < 4; ++k)
        values[k] = quint16(quint64(value) >> (16 * k));
    setZelSlaveVariables(MainBoardSlave, first, (1u << words) - 1u, values);
}

void ZelCNC::sendTHC_enabled()
{
    // G-variable 5702 mirrors the state (a plain store).
    const int enabled = m_thcEnabled;
    setVariable(5702, enabled);
    setThcVariable(1, enabled);
    sendExtVariable(4240, enabled * EnableHalves);
    sendUnitsThcSetting(enabled, 1);
}

void ZelCNC::sendTHC_OnDelay(double delay)
{
    // The field is stored before anything is sent, because both thcOnDelayWord and dev_thcCfg read
    // it from there.
    thc_on_delay = delay;
    const int value = thcOnDelayWord();
    setThcVariable(9, value);
    sendExtVariable(32, value);
    if (thc_control[0] == 1)
        sendExtVariable(4243, value);
    dev_thcCfg();
}

// A delay of 2.0 gives 2000, but 194 when the first channel's control is 2. The external units do
// not use this word: dev_thcCfg always multiplies by 1000.
int ZelCNC::thcOnDelayWord() const
{
    // Pulse and direction counts the delay in its own ticks.
    return thc_control[0] == 2 ? iround(thc_on_delay * 97) : iround(thc_on_delay * 1000);
}

// Repeats the complete set for each unit that is switched on, so a caller that changed a single
// setting stores it first and then calls this.
void ZelCNC::dev_thcCfg()
{
    // Channel numbers from 16 up stand for controller inputs: 16 is input 0 and 17 is input 1. The
    // start value 0 gives -16, and then no input is written to the units.
    const int input = thc_channel[0] - 16;
    for (int i = 0; i < multidevCount(); ++i) {
        if (!thcUnitOn(i))
            continue;
        MarkerDevice *unit = multidev(i);
        sendUnitThcSetting(unit, iround(thc_on_delay * 1000), 9);
        sendUnitThcSetting(unit, iround(thc_current_ref), 7);
        sendUnitThcSetting(unit, 0, 0);
        sendUnitThcSetting(unit, m_thcEnabled, 1);
        sendUnitThcSetting(unit, thc_p_pos, 16);
        sendUnitThcSetting(unit, thc_p_neg, 17);
        sendUnitThcSetting(unit, thc_i_pos, 18);
        sendUnitThcSetting(unit, thc_i_neg, 19);
        for (int n = 25; n <= 28; ++n)
            sendUnitThcSetting(unit, thcJumpValue(n), n);
        // The units' own speed limits.
        sendUnitThcSetting(unit, 4000, 22);
        sendUnitThcSetting(unit, -4000, 23);
        if (input >= 0) {
            unsigned short word = quint16(input);
            unit->setVariables(UnitThcInputVariable, 1, &word);
        }
    }
}

void ZelCNC::dev_thcON(unsigned char state)
{
    sendUnitsThcSetting(state, 3);
}

// This is more than a getter when laser_die_board is set. It replaces the stored reference, clears
// the 7012 offset and sets Kv to 1.0, so that later thcBoardReference calls pass the sensor value
// through unscaled: 850 / 1.0 + 0 stays 850. Without a table or a die mode the previous reference
// is kept.
int ZelCNC::thcControllerReference()
{
    if (laser_die_board != 0) {
        // The head's calibrated sensor value for the cut height of the default die mode.
        const KCalibrationHC *table = calibrationHCObject();
        const laser_cutting_mode_t *mode = getLaserMode(laser_mode);
        if (table && mode)
            thc_current_ref = table->getHCRef(mode->cut.height);
        setVariable(7012, 0);
        thc_arc_voltage_kv = 1.0;
        return iround(thc_current_ref);
    }
    return thcBoardReference(thc_current_ref);
}

// Does nothing unless thc_axis_plus0 is set, which machine type 4 forces here together with its
// own channel. With configure set all four gains are sent. Otherwise only the two proportional
// gains go out, and with laser gains in force none do.
void ZelCNC::thcAxisPlus(bool configure)
{
    const bool laserHead = machineType() == 4;
    if (laserHead) {
        thc_axis_plus0 = 1;
        thc_channel[0] = laser_hc_channel + 16;
    }
    if (!thc_axis_plus0)
        return;
    const bool laserGains = laser_cutting || laserHead;
    if (configure) {
        sendExtVariable(8033, laserGains ? laser_hc_kp_minus : thc_p_neg);
        sendExtVariable(8035, laserGains ? laser_hc_kp_plus : thc_p_pos);
        sendExtVariable(8036, laserGains ? laser_hc_ki_minus : thc_i_neg);
        sendExtVariable(8037, laserGains ? laser_hc_ki_plus : thc_i_pos);
    } else if (!laserGains) {
        sendExtVariable(8035, thc_p_pos);
        sendExtVariable(8033, thc_p_neg);
    }
    sendExtVariable(8031, thc_channel[0] - 16);
    sendExtVariable(8040, thcControllerReference());
    const int speed = iround(thc_speed);
    // A speed that rounds to 0 or less falls back to the rapid speed of axis 2, multiplied by 60
    // to turn a per-second figure into a per-minute one: 50 becomes 3000.
    sendExtVariable(8034, speed > 0 ? speed : iround(rapidSpeed(2) * 60));
    sendExtVariable(8032, iround(acceleration(2)));
}

// Also called by zelthcData when the board reports a reset, so it must be able to rebuild the
// settings from the stored fields alone. While the height control is disabled, only the disabled
// state is sent.
void ZelCNC::thcConfigure()
{
    qDebug() << "ZelCNC::thcConfigure";
    sendTHC_enabled();
    if (!m_thcEnabled)
        return;
    sendTHC_OnDelay(thc_on_delay);
    dev_thcCfg();
    if (thc_control[0] == 0)
        return;

    // Variables 2 to 4 are written only while the board reports neither bit 3 nor bit 4.
    const bool full = (thc_status_word & 0x18) == 0;
    // The full mask selects variables 0 to 7, 9, 16 to 19 and 22 to 28, which makes 20 words. The
    // other one leaves out bits 2, 3 and 4 and makes 17.
    const unsigned mask = full ? 0x1FCF02FFu : 0x1FCF02E3u;
    // With thc_axis_plus0 set the gains go out with the opposite sign. After setTHC_PI_ratio,
    // which stores -g, the board then receives g.
    const int s = thc_axis_plus0 ? -1 : 1;
    // Zeroed because variables 0 and 2 to 4 can be selected by the mask although nothing below
    // assigns them. They go out as 0.
    int block[32] = {};
    block[1] = m_thcEnabled;
    block[5] = boardWord(BoardFullScale * thc_jog_speed / 100.0);
    block[6] = 0;
    block[7] = thcBoardReference(thc_current_ref);
    block[9] = thcOnDelayWord();
    block[16] = thc_p_pos * s;
    block[17] = thc_p_neg * s;
    block[18] = thc_i_pos * s;
    block[19] = thc_i_neg * s;
    block[22] = thc_pid_max_speed_rise;
    block[23] = -thc_pid_max_speed_descent;
    block[24] = thc_diagnostic;
    for (int n = 25; n <= 28; ++n)
        block[n] = thcJumpValue(n);
    unsigned short values[32] = {};
    int count = 0;
    // The write takes one word per set mask bit, in ascending order and without gaps, so the block
    // is packed first. With bits 7 and 9 set and bit 8 clear, the word for 9 directly follows the
    // one for 7.
    for (int bit = 0; bit < 32; ++bit) {
        if (mask & (1u << bit))
            values[count++] = quint16(block[bit] & 0xFFFF);
    }

    // The controller's own height control first.
    thcAxisPlus(true);
    setZelSlaveVariables(HeightControlSlave, 0, mask, values);
}

// The first matching wheel wins. The pointer refers to an element of mpg_wheels, so use it at once
// and do not keep it across a change of that list.
const ZelPendant *ZelCNC::thcWheel() const
{
    for (const ZelPendant &wheel : mpg_wheels) {
        if (wheel.variable == ThcWheelCode)
            return &wheel;
    }
    return nullptr;
}

void ZelCNC::sendHControlSpeedWords(double speed, bool allWords)
{
    const double zScale = pulsesPerUnit(2);
    const double t = controllerCycleTime();
    // A speed of practically 0 would leave the height axis standing, so the rapid speed takes its
    // place.
    double v = convertSpeed(2, speed);
    if (std::fabs(v) < 1e-9)
        v = rapidSpeed(2);
    // Speed times pulses per unit times cycle time is the travel in pulses per controller cycle:
    // 50 x 1000 x 0.001 gives 50. The TwoPow24 factor keeps the fraction of a pulse.
    sendControllerWords(ThcSpeedVariable, std::llround(v * zScale * t * TwoPow24), 3);
    const double a = acceleration(2);
    const double word = std::round(a * zScale * t * t * TwoPow32);
    // The acceleration is scaled by 2^32 but has to fit a positive signed 32-bit number, so 0.5
    // pulses per cycle squared is already the limit. The limit is applied to the double, before
    // the conversion to an integer.
    sendControllerWords(ThcAccelerationVariable, qint64(qMin(word, 2147483647.0)), 2);
    // This is the only effect of allWords: a ratio of 2.7 is sent as 3 with it and as 2 without
    // it.
    const int ratio = allWords ? iround(thc_accel_ratio) : int(thc_accel_ratio);
    unsigned short value = quint16(ratio);
    setZelSlaveVariables(MainBoardSlave, ThcAccelRatioVariable, 1, &value);
}

void ZelCNC::sendHControlSpeed()
{
    qDebug() << "ZelCNC::sendHControlSpeed";
    sendHControlSpeedWords(thc_speed, false);
}

void ZelCNC::sendHControlConfig()
{
    unsigned short command = ThcConfigureCommand;
    setZelSlaveVariables(MainBoardSlave, ThcCommandVariable, 1, &command);
    if (thc_dc_control) {
        sendExtVariable(8970, iround(getFVariable(8970)));
        const double limit = getFVariable(8119);
        // A limit outside 100 to 20000 is not clamped to the nearer end but replaced by 5000.
        sendExtVariable(8119, limit >= 100 && limit <= 20000 ? iround(limit) : 5000);
    } else {
        sendExtVariable(8970, 0);
    }
    sendExtVariable(8971, iround(getFVariable(8971)));

    // A height-control wheel scales the ratio by its count scale; the wheel records carry no
    // speed of their own, so the height control keeps its speed.
    const ZelPendant *wheel = thcWheel();
    const double ratio = wheel ? wheel->scale : 1.0;
    // Must run before the references and alarms below, because on a laser die board it can change
    // the Kv and the offset they are converted with.
    thcAxisPlus(false);

    const double zScale = pulsesPerUnit(2);
    sendControllerWords(ThcRatioVariable, std::llround(zScale * ratio * TwoPow24), 3);
    sendHControlSpeedWords(thc_speed, true);

    const int s = thc_axis_plus0 ? -1 : 1;
    const quint32 p = quint32(thc_p_pos * s);
    const quint32 i = quint32(thc_i_pos * s);
    // Each gain takes two words, low word first. A gain of -512 becomes 0xFE00 and 0xFFFF, so the
    // sign survives in the high word.
    unsigned short gains[4] = {quint16(p & 0xFFFF), quint16(p >> 16), quint16(i & 0xFFFF),
                               quint16(i >> 16)};
    setZelSlaveVariables(MainBoardSlave, ThcGainsVariable, 0xF, gains);
    sendExtVariable(4248, thc_p_neg * s);
    sendExtVariable(4250, thc_i_neg * s);

    sendHControlAlarmRef();
    sendHControlAlarmDiff();
    sendExtVariable(4320, iround(getFVariable(7593) / thcKv()));

    const bool channels = firmwareVersion() > ChannelFirmware;
    if (channels) {
        // The channels lie 16 extended variables apart but 5 G-variables apart: 7574, 7579, 7584
        // and 7589 go to 4256, 4272, 4288 and 4304.
        for (int c = 0; c < 4; ++c)
            sendExtVariable(quint16(4256 + 16 * c), iround(getFVariable(7574 + 5 * c)));
        for (int c = 0; c < 4; ++c)
            sendExtVariable(quint16(4258 + 16 * c), thc_channel[size_t(c)]);
        sendExtVariable(1104, iround(thc_low_speed_radius * pulsesPerUnit(0)));
        sendExtVariable(1105, iround(thc_low_speed_radius * pulsesPerUnit(1)));
        const bool headControl = machineType() == 4 || laser_die_board != 0;
        sendExtVariable(1106, headControl ? 0 : iround(thc_restart_delay * 1000));
    }
    sendExtVariable(4259, thcBoardReference(thc_current_ref));
    if (channels) {
        for (int c = 1; c <= 3; ++c)
            sendExtVariable(quint16(4259 + 16 * c),
                            thcBoardReference(thc_channel_refs[size_t(c - 1)]));
    }

    // The clamped number is written back to the field, so the stored setting matches what the
    // controller received.
    thc_dead_zone = qBound(0, thc_dead_zone, DeadZoneMax);
    unsigned short deadZone = quint16(thc_dead_zone);
    setZelSlaveVariables(MainBoardSlave, ThcDeadZoneVariable, 1, &deadZone);
    dev_thcCfg();
}

// The controller gets counts, while the item keeps the value as it was entered. With a head that
// has its own height control the controller is sent KerfDetectionOff, yet the setting itself is
// still stored.
void ZelCNC::sendHControlAlarm(double value, unsigned short variable, const char *attribute)
{
    const bool headControl = machineType() == 4 || laser_die_board != 0;
    sendExtVariable(variable, headControl ? KerfDetectionOff : iround(value / thcKv()));
    setItemAttribute(QStringLiteral("thc-kerf-detection"), QLatin1String(attribute),
                     QString::number(value, 'g', 6));
}

void ZelCNC::sendHControlAlarmRef()
{
    sendHControlAlarm(thc_kerf_ref, 4253, "ref");
}

void ZelCNC::sendHControlAlarmDiff()
{
    sendHControlAlarm(thc_kerf_diff, 4255, "diff");
}

void ZelCNC::setTHC_PI_ratio(double ratio)
{
    const int n = iround(ratio);
    if (n < 1)
        return;
    if (KXmlItem *item = addItem(QStringLiteral("cnc-gvariable-9799"), double(n))) {
        // The item belongs to the shared document, so its attributes are changed only under the
        // document lock.
        QMutexLocker lock(m_registry.documentLock());
        item->setAttribute(QStringLiteral("min"), 0);
        item->setAttribute(QStringLiteral("max"), 60);
    }
    // The gain grows in three slopes: by 1 per step up to 19, by 5 from 20 to 29 and by 10 from 30
    // on. So 19 gives 19, 20 gives 20, 29 gives 65, 30 gives 70 and 60 gives 370.
    const int g = n <= 19 ? n : (n <= 29 ? 5 * n - 80 : 10 * n - 230);
    setItem(QStringLiteral("thc-pid-proportional-pos"), double(-g));
    setItem(QStringLiteral("thc-pid-proportional-neg"), double(-g));
    thc_p_pos = -g;
    thc_p_neg = -g;
    unsigned short gains[2] = {quint16(g), quint16(g)};
    setZelSlaveVariables(HeightControlSlave, 0, (1u << 16) | (1u << 17), gains);
    sendHControlConfig();
}

void ZelCNC::sendHControlStop()
{
    unsigned short zero = 0;
    setZelSlaveVariables(MainBoardSlave, ThcRunVariable, 1, &zero);
    for (int c = 0; c < 4; ++c)
        sendExtVariable(quint16(4257 + 16 * c), 0);
}

void ZelCNC::askUpdateDivider()
{
    confirmThen(tr("Update the THC divider and cutcharts settings. Are you sure?"),
                &ZelCNC::doUpdateDivider, 600, 150);
}

void ZelCNC::doUpdateDivider()
{
    const double kv = getFVariable(8053);
    // Written as a negated comparison so that a NaN is refused as well.
    if (!(kv > 0)) {
        // Every later reference would divide by it.
        qDebug() << "ZelCNC::doUpdateDivider: divider Kv" << kv << "refused, nothing changed";
        return;
    }
    thc_arc_voltage_kv = kv;
    addItem(QStringLiteral("thc-arc-voltage-Kv"), kv);
    addItem(QStringLiteral("cnc-gvariable-8053"), kv);
    const int kind = getIVariable(8052);
    if (kind >= 0 && kind <= 2) {
        // Kind 0 selects controller input 0, and kinds 1 and 2 both select input 1. Any other kind
        // leaves the channel and its control unchanged.
        thc_channel[0] = kind == 0 ? 16 : 17;
        // A channel on a controller input is not regulated by the height-control board.
        thc_control[0] = 0;
        setItemAttribute(QStringLiteral("cnc-height-control-config"), QStringLiteral("thc0"),
                         QString::number(thc_channel[0]));
    }
    // Sent before the cutcharts are handled, so the new divider takes effect even when no database
    // is selected and the method returns early.
    sendHControlConfig();
    const QString uiName = QStringLiteral("cnc-cutcharts-ui-cfg");
    addItem(uiName, 0.0);
    if (selected_cutcharts_db.isEmpty())
        return;
    const QString database = QStringLiteral("Cutcharts/") + selected_cutcharts_db;
    setItemAttribute(uiName, QStringLiteral("db_filename"), database);
    absoluteCutchartsPath(database);
    loadPlasmaCutcharts();
}
