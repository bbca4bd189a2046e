// The laser head: the gas codes, the laser cutting mode frames, the laser control settings
// and the focus axis, the power ramp switch, the on-the-fly Z correction and the generator.
#include <machine/zelcnc.h>

#include <core/numeric.h>
#include <motion/lasermodeframes.h>

#include <QDebug>
#include <QThread>
#include <cmath>
#include <limits>

static const int LaserModeCommand = 100;
static const int LaserHeadMachine = 4;
// Extended controller variables of the laser control.
static const unsigned short RampEnabledCode = 1184;
static const unsigned short PowerOutputCode = 1173;
// The analog output the disabled ramp leaves the laser power on.
static const int RampOffOutput = 9;
static const int FlyCorrectionVariable = 8140;
static const int GeneratorOutputVariable = 8130;
static const int GeneratorAccelerationVariable = 8131;
static const int GeneratorFactorVariable = 8132;
static const int GeneratorSwitchVariable = 7372;
static const int LaserLiftVariable = 7020;
static const double MaxGeneratorFrequency = 2000000000.0;
static const qint64 FlyGainLimit = 2000000000;
static const double FlyStepLimit = 20000.0;
static const qint64 Min32 = std::numeric_limits<qint32>::min();
static const qint64 Max32 = std::numeric_limits<qint32>::max();

static int bounded32(double value, const char *field)
{
    return int(LaserModeFrames::bounded(value, Min32, Max32, field));
}

int ZelCNC::laserGasCode(int gasType) const
{
    switch (gasType) {
    case 0:
        return laser_out_o2 * 16 + laser_channel_o2;
    case 1:
        return laser_out_air * 16 + laser_channel_air;
    case 2:
        return laser_out_n2 * 16 + laser_channel_n2;
    default:
        return 0;
    }
}

void ZelCNC::sendLaserMode(int index)
{
    laser_cutting_mode_t mode = laserModeSnapshot(index);
    // Off a laser table the controller cuts with one full-power step; the operator's mode in
    // the table stays as it is, for the screens and the presets save.
    if (machineType() != LaserHeadMachine) {
        mode.ramp_enabled = false;
        mode.pierce_type = 0;
        mode.cut.power = 100;
    }
    const int reference = LaserModeFrames::calibratedReference(this, mode.cut.height);
    for (QByteArray frame : LaserModeFrames::build(this, mode, index, reference))
        send2device(MainBoardSlave, 0, LaserModeCommand,
                    reinterpret_cast<unsigned char *>(frame.data()), quint8(frame.size()));
}

void ZelCNC::updateLaserCfg()
{
    // The interpreter asks for it at the first line of a run, from its thread: the settings and
    // the height control's axis state belong to the GUI thread, which sends them.
    if (QThread::currentThread() != thread()) {
        QMetaObject::invokeMethod(
            this, [this] { updateLaserCfg(); }, Qt::QueuedConnection);
        return;
    }
    updateAxisPlusCfg();
    updateAxisFocusCfg();
    sendExtVariable(RampEnabledCode, laser_enabled ? 1 : 0);
    sendExtVariable(PowerOutputCode, laser_dac_channel);
    if (!laser_cutting && machineType() != LaserHeadMachine)
        return;
    thc_axis_plus0 = 1;
    thc_channel[0] = laser_hc_channel + 16;

    const int a = laser_pwm_min * 4095 / 100;
    const int b = laser_pwm_max * 4095 / 100;
    sendExtVariable(64, a);
    sendExtVariable(65, b);
    sendExtVariable(8031, laser_hc_channel);
    sendExtVariable(1172, laser_pwm_channel);

    // The ramp's end speeds in X steps per controller cycle, 16 fraction bits.
    const double perCycle = axisDimension(0) * controllerCycleTime() * 65536.0;
    const int e = bounded32(convertSpeed(0, laser_speed_min) * perCycle, "ramp minimum speed");
    const int g = bounded32(convertSpeed(0, laser_speed_max) * perCycle, "ramp maximum speed");
    sendExtVariable(68, e);
    sendExtVariable(70, g);
    int rampSlope = 0;
    if (laser_pwm_min != laser_pwm_max && laser_speed_min != laser_speed_max && laser_enabled) {
        if (g == e)
            qDebug() << "ZelCNC::updateLaserCfg: the ramp speeds" << laser_speed_min
                     << laser_speed_max << "give the same controller speed, slope 0";
        else
            rampSlope = bounded32(double(b - a) / double(g - e) * 16777216.0, "ramp slope");
    }
    sendExtVariable(66, rampSlope);

    sendExtVariable(1189, laser_probing_speed);
    sendExtVariable(1192, iround(laser_initial_ref));
    sendExtVariable(1193, bounded32(laser_initial_height * 1000.0, "initial height"));
    const quint32 outputs = quint32(laser_out_on & 0xFF) | quint32(laser_out_gas1 & 0xFF) << 8 |
                            quint32(laser_out_gas2 & 0xFF) << 16 |
                            quint32(laser_out_beam & 0xFF) << 24;
    sendExtVariable(1196, int(outputs));
}

void ZelCNC::updateAxisFocusCfg()
{
    const axis_plus_cfg_t &focus = axes_plus[1];
    sendExtVariable(8491, bounded32(focus.plus_pulses_per_unit * 1000.0, "focus pulses"));
    const int speed = bounded32(std::trunc(xml_cfg.laser_focus_speed), "focus speed");
    const int time = bounded32(xml_cfg.laser_atime * 1000.0, "focus time");
    sendExtVariable(8492, speed);
    sendExtVariable(8493, time);
    sendExtVariable(8494, speed);
    sendExtVariable(8495, time);
    // The limit inputs one byte each, as the extra-axis configuration sends them.
    sendExtVariable(8505,
                    ((focus.plus_hlimit_plus & 0xFF) << 8) | (focus.plus_hlimit_minus & 0xFF));
}

void ZelCNC::laserEnableRAMP()
{
    qDebug() << "laserEnableRAMP;" << bool(laser_enabled);
    sendExtVariable(RampEnabledCode, laser_enabled ? 1 : 0);
    sendExtVariable(PowerOutputCode, laser_dac_channel);
}

void ZelCNC::laserDisableRAMP()
{
    qDebug() << "laserDisableRamp()";
    sendExtVariable(RampEnabledCode, 0);
    sendExtVariable(PowerOutputCode, RampOffOutput);
}

void ZelCNC::setFlyCorrectionZ(double value)
{
    const double kZ = axisDimension(2);
    sendExtVariable(
        240, int(LaserModeFrames::bounded(controllerCycleTime() * kZ * 16777216.0 * 5.0,
                                          -FlyGainLimit, FlyGainLimit, "on-the-fly Z gain")));
    // The change from the correction in force, in Z steps.
    double d = (value - getFVariable(FlyCorrectionVariable)) * kZ;
    if (std::isnan(d) || d < -FlyStepLimit || d > FlyStepLimit) {
        const double limited = std::isnan(d) ? 0.0 : d < 0 ? -FlyStepLimit : FlyStepLimit;
        qDebug() << "ZelCNC::setFlyCorrectionZ:" << value << "moves Z by" << d
                 << "steps, limited to" << limited;
        d = limited;
    }
    sendExtVariable(230, bounded32(d * 65536.0, "on-the-fly Z correction"));
}

void ZelCNC::sendZelGeneratorFrq(double frequency)
{
    const double factor = getFVariable(GeneratorFactorVariable);
    double f = frequency * factor;
    if (f > MaxGeneratorFrequency)
        f = MaxGeneratorFrequency;
    setVariable(GeneratorOutputVariable, f);
    const int output = getIVariable(GeneratorSwitchVariable);
    qDebug() << "ZelCNC::sendZelGeneratorFrq(double val)" << frequency << "*" << factor << "=" << f
             << "m8=" << output;
    if (output != 0)
        sendExtVariable(225, bounded32(f, "generator frequency"));
}

void ZelCNC::sendZelGeneratorAcc(double acceleration)
{
    setVariable(GeneratorAccelerationVariable, acceleration);
    sendExtVariable(226, bounded32(acceleration, "generator acceleration"));
}

int ZelCNC::getLaserLift()
{
    return iround(getFVariable(LaserLiftVariable) * 1000.0);
}
