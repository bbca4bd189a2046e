// The numeric items of the torch height control, partly kept by the core object and partly
// written into variables of the height-control slave board, and of the PLC's PID regulation:
// its channels, their tasks and their pressure ratios.
#include <machine/zelcnc.h>

#include <machine/latin1literal.h>
#include <machine/zelsettingsreader.h>

#include <core/numeric.h>

#include <QDebug>

ZelCNC::ItemRoute ZelCNC::thcItem(KXmlItem *item, const QString &name, double value)
{
    const int v = iround(value);
    if (name == "thc-diagnostic"_l1) {
        thc_diagnostic = v;
        setThcVariable(24, v);
    } else if (name == "cnc-height-control-speed"_l1 || name == "thc-speed-max"_l1) {
        thc_speed = value;
        setGVariable(9797, value);
    } else if (name == "thc-time-pre-off"_l1) {
        xml_cfg.thc_time_pre_off = value;
    } else if (name == "cutting-time-pre-off"_l1) {
        xml_cfg.cutting_time_pre_off = value;
    } else if (name == "cnc-height-control-jog-accepted"_l1) {
        thc_jog_accepted = v;
    } else if (name == "cnc-height-control-accel-ratio"_l1) {
        thc_accel_ratio = value;
    } else if (name == "thc-lift-unit-type"_l1) {
        thc_lift_unit_type = v;
        setThcVariable(10, v);
    } else if (name == "thc-arc-voltage-ref"_l1) {
        setGVariable(7011, value);
    } else if (name == "thc-turn-on-delay"_l1) {
        sendTHC_OnDelay(value);
    } else if (name == "thc-arc-voltage-Kv"_l1) {
        // Not above 0 it would divide every reference by zero or flip its sign.
        if (value > 0)
            thc_arc_voltage_kv = value;
        else
            qDebug() << "thc-arc-voltage-Kv" << value << "refused: divider kept";
    } else if (name == "thc-kerf-detection"_l1) {
        // The alarms are taken as the profile is read: a gain item read later pushes the
        // height-control configuration, which writes the alarms in force back to this item, and
        // they must be the stored ones then, not none.
        double x = 0;
        if (ZelSettingsReader::real(item->attribute(QStringLiteral("ref")), x))
            setGVariable(7594, x);
        if (ZelSettingsReader::real(item->attribute(QStringLiteral("diff")), x))
            setGVariable(7595, x);
    } else if (name == "thc-jog-speed"_l1) {
        thc_jog_speed = value;
    } else if (name.startsWith("thc-jump-"_l1)) {
        thcJumpItem(name, value);
    } else if (name == "thc-pid-proportional-pos"_l1) {
        thc_p_pos = v;
        setThcVariable(16, v);
        sendHControlConfig();
    } else if (name == "thc-pid-proportional-neg"_l1) {
        thc_p_neg = v;
        setThcVariable(17, v);
    } else if (name == "thc-hi-lo-speed-percentage"_l1 || name == "thc-low-speed"_l1 ||
               name == "event-manager-lowspeed-percentage"_l1) {
        {
            QMutexLocker lock(&plcEventsLock);
            thc_low_speed_percent = value;
            // A missing attribute counts as enabled.
            thc_low_speed_enabled = item->attribute(QStringLiteral("enabled")) != "no"_l1;
        }
        setGVariable(9795, value);
        bool ok = false;
        const int port = item->attribute(QStringLiteral("port")).toInt(&ok, 0);
        if (ok) {
            QMutexLocker lock(&plcEventsLock);
            thc_low_speed_port = port;
        }
        sendPLCEvents(0);
    } else if (name == "thc-hi-lo-speed-port"_l1 || name == "event-manager-lowspeed-port"_l1) {
        {
            QMutexLocker lock(&plcEventsLock);
            thc_low_speed_port = v;
        }
        sendPLCEvents(0);
    } else if (name == "thc-pid-integral-pos"_l1) {
        thc_i_pos = v;
        setThcVariable(18, v);
        sendHControlConfig();
    } else if (name == "thc-pid-integral-neg"_l1) {
        thc_i_neg = v;
        setThcVariable(19, v);
    } else if (name == "thc-pid-max-speed-rise"_l1) {
        thc_pid_max_speed_rise = v;
        setThcVariable(22, v);
    } else if (name == "thc-pid-max-speed-descent"_l1) {
        // The board takes the descent as a negative speed.
        thc_pid_max_speed_descent = v;
        setThcVariable(23, iround(-value));
    } else if (name.startsWith("autogas-pid-task-"_l1)) {
        plcPidTaskItem(item, name, value);
    } else if (name.startsWith("autogas-pid-config-"_l1)) {
        plcPidConfigItem(name, value);
    } else if (name.contains("autogas-pid-pressure-dimension-ratio-"_l1)) {
        int channel = 0;
        // A rest that is not a number counts as channel 0.
        ZelSettingsReader::decimal(QString(name).remove("autogas-pid-pressure-dimension-ratio-"_l1),
                                   channel);
        if (channel < 0 || channel > 7) {
            qDebug() << "ERROR: wrong id num for :" << name;
            return ItemRoute::NotHandled;
        }
        pressure_dimension_ratio[size_t(channel)] = value;
    }
    return ItemRoute::Handled;
}

void ZelCNC::setThcVariable(int n, int value)
{
    unsigned short word = static_cast<unsigned short>(value & 0xFFFF);
    setZelSlaveVariables(HeightControlSlave, 0, 1u << n, &word);
}

void ZelCNC::thcJumpItem(const QString &name, double value)
{
    const QString rest = QString(name).remove("thc-jump-"_l1);
    int n = -1;
    if (rest == "height"_l1) {
        thc_jump_height = value;
        n = 25;
    } else if (rest == "duration"_l1) {
        thc_jump_duration = value;
        n = 26;
    } else if (rest == "speed"_l1) {
        thc_jump_speed = value;
        n = 27;
    } else if (rest == "back"_l1) {
        thc_jump_back = value;
        n = 28;
    }
    if (n < 0) {
        // An unknown rest names no variable: the write with an empty mask only logs.
        setZelSlaveVariables(HeightControlSlave, 0, 0, nullptr);
    } else if (n == 25 && thc_height_range == 0.0) {
        // A height range of 0 scales nothing: the board keeps its jump height.
        qDebug() << "ZelCNC: thc-jump-height not sent: height range 0";
    } else {
        setThcVariable(n, thcJumpValue(n));
    }
    dev_thcCfg();
}

void ZelCNC::plcPidTaskItem(KXmlItem *item, const QString &name, double value)
{
    const QStringList parts = QString(name).remove("autogas-pid-task-"_l1).split(QLatin1Char('-'));
    if (parts.size() != 3) {
        qDebug() << "ERROR: wrong format for pid-task:" << name;
        return;
    }
    // A part that is not a number counts as 0.
    const int channel = parts.at(0).toInt() & 0xFF;
    const int param = parts.at(1).toInt() & 0xFF;
    const int task = parts.at(2).toInt();
    const double time = ZelSettingsReader::realAttribute(item, "time", DefaultPidTaskTime);
    const int ticks = iround(time * PidTaskTicksPerUnit);
    if (channel > 7) {
        qDebug() << "ERROR: wrong pid-id:" << name;
        return;
    }
    QList<autogas_pid_task_t> &tasks = pid_channels[size_t(channel)].tasks;
    for (autogas_pid_task_t &entry : tasks) {
        if (entry.id == task) {
            entry.setValue = value;
            entry.riseTime = ticks;
            pid_tasks_changed = true;
            sendPLCPidTasks(true);
            return;
        }
    }
    // A new task goes out with the next PLC configuration send.
    autogas_pid_task_t entry;
    entry.setValue = value;
    entry.riseTime = ticks;
    entry.selector = quint8(param);
    entry.channel = quint8(channel);
    entry.id = task;
    tasks.append(entry);
    pid_tasks_changed = true;
}

void ZelCNC::plcPidConfigItem(const QString &name, double value)
{
    const QStringList parts =
        QString(name).remove("autogas-pid-config-"_l1).split(QLatin1Char('-'));
    if (parts.size() != 2)
        return;
    const int channel = parts.at(0).toInt() & 0xFF;
    if (channel > 7) {
        qDebug() << "ERROR: wrong pid-id:" << name;
        return;
    }
    pid_channel_cfg &cfg = pid_channels[size_t(channel)];
    const struct {
        QLatin1String field;
        int pid_channel_cfg::*member;
    } fields[] = {
        {"K0"_l1, &pid_channel_cfg::k0},          {"Ktask"_l1, &pid_channel_cfg::k_task},
        {"Kp"_l1, &pid_channel_cfg::kp},          {"Ki"_l1, &pid_channel_cfg::ki},
        {"Kd"_l1, &pid_channel_cfg::kd},          {"Kh"_l1, &pid_channel_cfg::kh},
        {"ctlMin"_l1, &pid_channel_cfg::ctl_min}, {"ctlMax"_l1, &pid_channel_cfg::ctl_max},
        {"sensK0"_l1, &pid_channel_cfg::sens_k0}, {"sensK1024"_l1, &pid_channel_cfg::sens_k1024}};
    bool known = false;
    for (const auto &entry : fields) {
        if (parts.at(1) == entry.field) {
            cfg.*entry.member = iround(value);
            known = true;
            break;
        }
    }
    if (!known)
        qDebug() << "ERROR: unknown PID-config data:" << name;
    cfg.pid_configured = 1;
}
