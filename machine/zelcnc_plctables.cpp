// The tables the board's PLC takes from the PC (device command 120): the function table of the
// hard-PLC configuration (kind 1), the PID tasks (2) and configurations (3) and the watched
// events (4); and the answer to the PLC's move inquiry (device command 34).
#include <core/kxmlconfig.h>
#include <core/kxmlitem.h>
#include <core/numeric.h>
#include <machine/machineshared.h>
#include <machine/zelcnc.h>
#include <motion/markerdevice.h>

#include <QDebug>
#include <QMutexLocker>
#include <cmath>
#include <cstring>

static const unsigned char PlcTables = 120;
static const unsigned char PlcMoveReply = 34;
static const unsigned char FunctionRecord = 1;
static const unsigned char PidTasksRecord = 2;
static const unsigned char PidConfigRecord = 3;
static const unsigned char EventsRecord = 4;
static const unsigned char LowSpeedEvent = 1;
static const int FunctionHeaderBytes = 20;
static const int FunctionNameBytes = 16;
static const int MaxFunctionEntries = 27;
static const int MaxEventsSent = 9;
static const int PidTaskBytes = 7;
// The tasks of one channel that fit a device command's payload of 255 bytes.
static const int MaxPidTasks = (255 - 4) / PidTaskBytes;
static const int PidEnableVariable = 129;
static const int CutFeedVariable = 7605;
static const int CutOnVariable = 7007;
static const int CuttingProcedure = 60;

static void putLe16(unsigned char *at, int v)
{
    at[0] = static_cast<unsigned char>(v);
    at[1] = static_cast<unsigned char>(v >> 8);
}

// A function-table record: the name (at most 15 Latin-1 characters and the zero) and the
// entries, index 0.
static QByteArray functionRecord(const QString &name, const QByteArray &entries)
{
    QByteArray record(FunctionHeaderBytes, '\0');
    record[0] = char(FunctionRecord);
    record[1] = char(FunctionHeaderBytes + entries.size());
    const QByteArray latin = name.toLatin1();
    std::memcpy(record.data() + 4, latin.constData(),
                size_t(qMin(int(latin.size()), FunctionNameBytes - 1)));
    return record + entries;
}

static void appendEntry(QByteArray &entries, const KXmlItem *value)
{
    if (entries.size() >= 4 * MaxFunctionEntries)
        return;
    const quint32 v = quint32(iround(value->Value));
    const char entry[4] = {char(value->attribute(QStringLiteral("number")).toInt()), char(v),
                           char(v >> 8), char(v >> 16)};
    entries.append(entry, 4);
}

// The records of the whole table in the order they go out: the header, then each function
// followed by its aliases, with consecutive indices from 0.
static QList<QByteArray> functionTable(KXmlConfig *plc)
{
    QList<QByteArray> records{functionRecord(QStringLiteral("---"), QByteArray())};
    if (!plc->Root)
        return records;
    const QLatin1String valueTag("value");
    const QLatin1String functionTag("plc-function");
    unsigned char index = 0;
    // The document's PLC items ("value", "text-value" under the root) are no functions.
    for (const KXmlItem *function : plc->Root->Children) {
        if (function->Tag != functionTag)
            continue;
        QByteArray entries;
        for (const KXmlItem *child : function->Children) {
            if (child->Tag == valueTag) {
                appendEntry(entries, child);
                continue;
            }
            for (const KXmlItem *inner : child->Children) {
                if (inner->Tag == valueTag)
                    appendEntry(entries, inner);
            }
        }
        QStringList names{function->attribute(QStringLiteral("name"))};
        const QString aliases = function->attribute(QStringLiteral("alias"));
        if (!aliases.isEmpty())
            names << aliases.split(QLatin1Char(';'));
        for (const QString &name : names) {
            QByteArray record = functionRecord(name, entries);
            record[2] = char(index++);
            records << record;
        }
    }
    return records;
}

QList<QByteArray> ZelCNC::plcFunctionRecords()
{
    QMutexLocker lock(m_registry.documentLock());
    return functionTable(m_registry.plcDocument());
}

void ZelCNC::sendPLCFunctions()
{
    m_registry.plcPushTimer()->start(50);
}

void ZelCNC::sendPLCFunctions__()
{
    m_registry.plcPushTimer()->stop();
    QList<MarkerDevice *> units;
    for (int i = 0; i < multidevCount(); ++i) {
        if (getFVariable(FirstUnitEnabled + i) != 0.0)
            units << multidev(i);
    }
    for (QByteArray &record : plcFunctionRecords()) {
        auto *bytes = reinterpret_cast<unsigned char *>(record.data());
        send2device(2, 0, PlcTables, bytes, static_cast<unsigned char>(record.size()));
        for (MarkerDevice *unit : units)
            unit->send2device(PlcTables, bytes, unsigned(record.size()));
    }
}

void ZelCNC::sendMultidevPLCFunctions(MarkerDevice *unit)
{
    if (!unit)
        return;
    for (QByteArray &record : plcFunctionRecords())
        unit->send2device(PlcTables, reinterpret_cast<unsigned char *>(record.data()),
                          unsigned(record.size()));
}

double ZelCNC::plcStepPeriod() const
{
    return interpolation_period * (overspeed2x() ? 2.0 : 1.0);
}

void ZelCNC::sendPLCEvents(int feed)
{
    QList<zelcnc_event_t> events;
    bool enabled = false;
    double percent = 0.0;
    int port = 0;
    {
        QMutexLocker lock(&plcEventsLock);
        events = plc_events;
        enabled = thc_low_speed_enabled;
        percent = thc_low_speed_percent;
        port = thc_low_speed_port;
    }
    quint32 threshold = 0;
    if (enabled && percent > 0.001) {
        double v = 0.0;
        if (feed > 0)
            v = convertSpeed(0, feed * percent / 100.0);
        else if (machineType() >= 2 && machineType() <= 4)
            v = convertSpeed(0, getFVariable(CutFeedVariable)) * percent / 100.0;
        else
            v = feedSpeed(0) * percent / 100.0;
        const quint32 s = quint32(iround(v * pulsesPerUnit(0) * plcStepPeriod() * 256.0));
        threshold = s * s;
    }
    const int n = qMin(int(events.size()), MaxEventsSent);
    unsigned char record[8 + 6 * MaxEventsSent] = {};
    record[0] = EventsRecord;
    record[1] = static_cast<unsigned char>(n + 1);
    for (int k = 0; k < n; ++k) {
        unsigned char *at = record + 2 + 6 * k;
        at[0] = events.at(k).kind;
        at[1] = events.at(k).number;
        std::memcpy(at + 2, &events.at(k).timing, 4);
    }
    record[2 + 6 * n] = LowSpeedEvent;
    record[3 + 6 * n] = static_cast<unsigned char>(port);
    putLe32(record + 4 + 6 * n, threshold);
    qDebug() << "(7)##########UPDATE: motion-feed-speed SET_PLC_PROFILE";
    send2device(2, 0, PlcTables, record, static_cast<unsigned char>(8 + 6 * n));
}

void ZelCNC::sendPLCPidTasks(bool force)
{
    if (!force && !pid_tasks_changed)
        return;
    pid_tasks_changed = false;
    for (int channel = 0; channel < PidChannels; ++channel) {
        const QList<autogas_pid_task_t> &tasks = pid_channels[size_t(channel)].tasks;
        if (tasks.isEmpty())
            continue;
        const int n = qMin(int(tasks.size()), MaxPidTasks);
        if (n < tasks.size())
            qDebug() << "ZelCNC::sendPLCPidTasks: channel" << channel << "sends" << n << "of"
                     << tasks.size() << "tasks";
        unsigned char record[4 + PidTaskBytes * MaxPidTasks] = {};
        record[0] = PidTasksRecord;
        record[1] = static_cast<unsigned char>(channel);
        record[2] = tasks.first().selector;
        record[3] = static_cast<unsigned char>(n);
        const double ratio = pressure_dimension_ratio[size_t(channel)];
        for (int k = 0; k < n; ++k) {
            const autogas_pid_task_t &task = tasks.at(k);
            unsigned char *at = record + 4 + PidTaskBytes * k;
            const int value = iround(task.setValue * ratio);
            at[0] = static_cast<unsigned char>(task.id);
            at[1] = 0xFF;
            at[2] = 0xFF;
            putLe16(at + 3, value);
            putLe16(at + 5, task.riseTime);
            if (task.riseTime > 0)
                qDebug() << "ZelCNC::sendPlcPidTasks()" << task.id << value << "TIME:"
                         << task.riseTime;
        }
        send2device(2, 0, PlcTables, record, static_cast<unsigned char>(4 + PidTaskBytes * n));
    }
}

void ZelCNC::sendPLCPidCfg()
{
    unsigned short mask = 0;
    for (int channel = 0; channel < PidChannels; ++channel) {
        const pid_channel_cfg &cfg = pid_channels[size_t(channel)];
        if (!cfg.pid_configured)
            continue;
        unsigned char record[32] = {};
        record[0] = PidConfigRecord;
        record[1] = static_cast<unsigned char>(cfg.pid_channel);
        record[2] = static_cast<unsigned char>(cfg.pid_id);
        const int fields[] = {cfg.k0,         cfg.k_task,     cfg.kp,         cfg.ki,
                              cfg.kd,         cfg.kh,         cfg.ctl_min,    cfg.ctl_max,
                              cfg.range1_min, cfg.range1_max, cfg.sens_k0,    cfg.sens_k1024,
                              cfg.range2_min, cfg.range2_max};
        for (int i = 0; i < 14; ++i)
            putLe16(record + 3 + 2 * i, fields[i]);
        send2device(2, 0, PlcTables, record, sizeof(record));
        mask |= static_cast<unsigned short>(1u << channel);
    }
    setZelSlaveVariables(2, PidEnableVariable, 1, &mask);
}

// The move command: speed in steps per period (16.16), acceleration in steps per period squared
// (8.24), the mask and the targets in steps.
static void putMoveHeader(unsigned char *command, unsigned char flags, double speedSteps,
                          double accelerationSteps, double period, unsigned char mask)
{
    command[0] = 'k';
    command[1] = static_cast<unsigned char>(((flags & 1) ? 0x10 : 0) | ((flags & 2) ? 0x08 : 0));
    putLe32(command + 2, quint32(iround(speedSteps * period * 65536.0)));
    putLe32(command + 6, quint32(iround(accelerationSteps * period * period * 16777216.0)));
    command[10] = mask;
}

void ZelCNC::sendPlcMoveReply(unsigned char flags, unsigned char mask, int *targets, int feed)
{
    if (mask == 0) {
        qDebug() << "::sendPlcMoveReply: mask us ZERO!";
        return;
    }
    int e = 0;
    while (!(mask & (1u << e)))
        ++e;
    const double v = feed != 0 ? convertSpeed(e, feed) : rapidSpeed(e);
    const double a = acceleration(e);
    const double steps = pulsesPerUnit(e);
    unsigned char command[11 + 4 * 8] = {};
    putMoveHeader(command, flags, v * steps, a * steps, plcStepPeriod(), mask);
    int k = 0;
    for (int i = 0; i < 8; ++i) {
        if (!(mask & (1u << i)))
            continue;
        double target = targets[k] * pulsesPerUnit(i) / 100.0;
        if (isRotaryAxisType(axisType(i)))
            target = target * M_PI / 180.0;
        putLe32(command + 11 + 4 * k, quint32(iround(target)));
        ++k;
    }
    send2device(2, 0, PlcMoveReply, command, static_cast<unsigned char>(11 + 4 * k));
}

void ZelCNC::sendPlcMoveXY(unsigned char flags, double x, double y)
{
    const double steps = pulsesPerUnit(0);
    unsigned char command[19] = {};
    putMoveHeader(command, flags, rapidSpeed(0) * steps, acceleration(0) * steps, plcStepPeriod(),
                  3);
    putLe32(command + 11, quint32(iround(x * steps)));
    putLe32(command + 15, quint32(iround(y * pulsesPerUnit(1))));
    send2device(2, 0, PlcMoveReply, command, sizeof(command));
}

int ZelCNC::getPLCProc() const
{
    const int proc = lastBoardStatus().plc_proc;
    if (proc != 0)
        return proc;
    return const_cast<ZelCNC *>(this)->getFVariable(CutOnVariable) > 0.1 ? CuttingProcedure : 0;
}
