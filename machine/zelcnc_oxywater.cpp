// The small process controls of the core object: the oxy-fuel preheat and the soft start of the
// cutting oxygen, the waterjet slow-mode ramp, the exhaust sections that follow the head and the
// tangential knife's lift and axis configuration.
#include <core/numeric.h>
#include <machine/machineshared.h>
#include <machine/zelcnc.h>
#include <motion/markerdevice.h>
#include <motion/markermutex.h>

#include <QDebug>
#include <QMutexLocker>
#include <cmath>

namespace
{

// The message code of a status record while the oxy-fuel preheat runs.
constexpr int PreheatMessage = 51;
// Extended variable 512 + n writes PLC variable n of the controller.
constexpr int PlcVariableBase = 512;
constexpr int AutogasPidChannels = 3;
constexpr int PidTasksPerChannel = 16;

constexpr int GVarSoftCuttingFactor = 9371;
constexpr int GVarRampStep = 9370;
constexpr int GVarRampSet = 9372;
constexpr int GVarSlowOverride = 9374;
constexpr int GVarNormalOverride = 7072;
constexpr int GVarWaterJetOverride = 9375;
constexpr int GVarAppliedOverride = 9380;
constexpr int GVarSlowMode = 9379;
constexpr int GVarCurrentFeed = 5110;
constexpr double MinRampStep = 0.3;

constexpr int GVarAxisPosition = 5021;
constexpr unsigned short OutputsOnMask = 42;
constexpr unsigned short OutputsOffMask = 43;
constexpr int FirstListedOutput = 32;

constexpr int KnifeConfigFirst = 136;
constexpr int GVarDefaultKnifeLift = 7020;

} // namespace

bool ZelCNC::isProcPreheat()
{
    if (m_units.empty()) {
        const bool preheat = lastBoardStatus().msg_code == PreheatMessage;
        if (preheat)
            qDebug() << "ZelCNC>>Preheat";
        return preheat;
    }
    QMutexLocker lock(&MarkerMutex);
    for (size_t i = 0; i < m_units.size(); ++i) {
        const MarkerDevice *unit = m_units[i].get();
        if (!unit || getFVariable(FirstUnitEnabled + int(i)) == 0.0 || unit->statusQueue.isEmpty())
            continue;
        if (unit->statusQueue.last()->msg_code == PreheatMessage) {
            qDebug() << "Marker>>Dev>>Preheat";
            return true;
        }
    }
    return false;
}

void ZelCNC::breakHeating()
{
    const unsigned short code =
        static_cast<unsigned short>(PlcVariableBase + xml_cfg.break_heating_var);
    sendExtVariable(code, 0);
    for (size_t i = 0; i < m_units.size(); ++i) {
        MarkerDevice *unit = m_units[i].get();
        if (!unit || getFVariable(FirstUnitEnabled + int(i)) == 0.0)
            continue;
        unsigned short values[3] = {code, 0, 0};
        unit->setVariables(MarkerDevice::MailboxVariable, 7, values);
    }
}

void ZelCNC::updateOxySoftCuttingTime(double time)
{
    const KXmlItem *config = getItem(QStringLiteral("cnc-autogas-cfg"));
    if (!config)
        return;
    const int address = config->attribute(QStringLiteral("var-address")).toInt();
    for (int k = 0; k < AutogasPidChannels; ++k) {
        for (int i = 0; i < PidTasksPerChannel; ++i) {
            KXmlItem *item = getItem(QString::asprintf("autogas-pid-task-%d-%d-%d", k, address, i));
            if (!item)
                continue;
            const QString comment = item->attribute(QStringLiteral("comment"));
            if (!comment.contains(QLatin1String("Cutting-CutO2")) &&
                !comment.contains(QLatin1String("Cutting-Cut02")))
                continue;
            item->setAttribute(QStringLiteral("time"), int(time));
            for (autogas_pid_task_t &task : pid_channels[size_t(k)].tasks) {
                if (task.id == i) {
                    task.riseTime = iround(time * PidTaskTicksPerUnit);
                    pid_tasks_changed = true;
                    sendPLCPidTasks(true);
                    break;
                }
            }
            return;
        }
    }
}

double ZelCNC::waterJetSlowMode(double state)
{
    if (std::fabs(state - getFVariable(GVarSlowMode)) < 0.5) {
        m_waterJetTimer.start(WaterJetRampMs);
        return 0.0;
    }
    const double feed = getFVariable(GVarCurrentFeed);
    double target;
    if (state > 0.5) {
        if (getFVariable(GVarSoftCuttingFactor) < 2)
            setVariable(GVarSoftCuttingFactor, 2);
        target = getFVariable(GVarSlowOverride);
        const double normal = getFVariable(GVarNormalOverride);
        const double delta = normal - target;
        if (feed > 0.1) {
            qDebug() << "delta_speed=" << normal << "-" << target << "=" << delta;
            if (delta > 0.1) {
                const double ticks =
                    qMax(1.0, 60.0 * getFVariable(GVarSoftCuttingFactor) / feed) / 0.1;
                const double n = qMax(1.0, double(std::llround(ticks)));
                setVariable(GVarRampSet, 100);
                setVariable(GVarRampStep, qMax(MinRampStep, delta / n));
                qDebug() << "9372:::" << getFVariable(GVarRampSet)
                         << "   9370:::" << getFVariable(GVarRampStep);
            }
        } else if (delta > 0.1) {
            setVariable(GVarRampSet, 100);
            setVariable(GVarRampStep, qMax(MinRampStep, delta / 20.0));
        }
    } else {
        if (feed < 0.1) {
            setVariable(GVarRampStep, 1);
            setVariable(GVarRampSet, 100);
        }
        target = getFVariable(GVarNormalOverride);
    }
    m_waterJetTarget = target;
    m_waterJetTimer.start(WaterJetRampMs);
    m_waterJetCurrent = getFVariable(GVarAppliedOverride);
    return m_waterJetCurrent;
}

void ZelCNC::checkWaterJetSlowMode()
{
    const double step = getFVariable(GVarRampStep);
    const double gap = m_waterJetTarget - m_waterJetCurrent;
    if (gap > 0.01) {
        m_waterJetCurrent = qMin(m_waterJetTarget, m_waterJetCurrent + step);
    } else if (gap < -0.01) {
        m_waterJetCurrent = qMax(m_waterJetTarget, m_waterJetCurrent - step);
    } else {
        m_waterJetCurrent = m_waterJetTarget;
        m_waterJetTimer.stop();
    }
    setGVariable(GVarWaterJetOverride, m_waterJetCurrent);
}

void ZelCNC::exhaustControlHandler()
{
    if (!exhaust_enabled || exhaust_sections.isEmpty())
        return;
    quint32 onMask = 0;
    quint32 offMask = 0;
    QList<int> onOutputs;
    for (const exhaustcontrol_item_t *section : qAsConst(exhaust_sections)) {
        const double p = getFVariable(GVarAxisPosition + section->section_axis);
        const bool inside = section->section_min < p && p < section->section_max;
        const bool active = section->section_inversion ? !inside : inside;
        const int output = section->section_output;
        if (output >= FirstListedOutput) {
            if (active)
                onOutputs << output;
        } else if (output >= 0) {
            (active ? onMask : offMask) |= 1u << output;
        }
    }
    for (int output : qAsConst(m_exhaustOnOutputs)) {
        if (!onOutputs.contains(output))
            sendExtVariable(OutputOff, output);
    }
    for (int output : qAsConst(onOutputs)) {
        if (!m_exhaustOnOutputs.contains(output))
            sendExtVariable(OutputOn, output);
    }
    m_exhaustOnOutputs = onOutputs;
    if (onMask != m_exhaustOnMask || offMask != m_exhaustOffMask) {
        m_exhaustOnMask = onMask;
        m_exhaustOffMask = offMask;
        sendExtVariable(OutputsOnMask, int(onMask));
        sendExtVariable(OutputsOffMask, int(offMask));
    }
}

double ZelCNC::tangentKnifeLift(int type) const
{
    int variable;
    switch (type) {
    case 99:
        return 0.0;
    case 3:
        variable = 8662;
        break;
    case 7:
        variable = 8657;
        break;
    case 10:
        variable = 8650;
        break;
    case 11:
        variable = 8652;
        break;
    case 12:
        variable = 8653;
        break;
    case 13:
        variable = 8651;
        break;
    case 14:
        variable = 8656;
        break;
    case 15:
        variable = 8658;
        break;
    case 16:
        variable = 8655;
        break;
    default:
        variable = GVarDefaultKnifeLift;
        break;
    }
    // The variable store answers on any thread: the knife pass asks on the job's.
    return const_cast<ZelCNC *>(this)->getFVariable(variable);
}

void ZelCNC::sendTangentKnifeConfig()
{
    if (knife_ratio_div == 0) {
        qDebug() << "ZelCNC::sendTangentKnifeConfig: cnc-tangent-knife-ratio-div is 0, not sent";
        return;
    }
    const double speed = double(knife_ratio_mul) * knife_rotation_speed / knife_ratio_div *
                         4194304.0 * plcStepPeriod();
    const qint64 words[4] = {std::llround(speed),
                             std::llround(1073741824.0 * knife_initial_angle / 360.0),
                             knife_ratio_mul, knife_ratio_div};
    unsigned short values[8];
    for (int i = 0; i < 4; ++i) {
        const quint32 w = quint32(words[i]);
        values[2 * i] = static_cast<unsigned short>(w & 0xFFFF);
        values[2 * i + 1] = static_cast<unsigned short>(w >> 16);
    }
    setZelSlaveVariables(2, KnifeConfigFirst, 0xFF, values);
}
