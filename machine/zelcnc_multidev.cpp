// The external units: their drivers made from the profile, their enable variables, PID tasks
// and trigger events, the drain of their status queues, their mapped inputs and the screen
// items bound to their values.
#include <machine/machineshared.h>
#include <machine/zelcnc.h>

#include <core/kdisplaybase.h>
#include <core/numeric.h>
#include <motion/ccommon_master.h>
#include <motion/markerdevice.h>
#include <motion/markermutex.h>

#include <QDebug>
#include <QThread>
#include <memory>

// The link kind of the units: UDP to the unit's own address and port.
static const int UnitMasterMode = 6;
static const int DefaultUnitPort = 4220;
static const int MultidevTimerMs = 200;
// Channels 0 to 5 of a unit take a named PID configuration ("pid1" to "pid6").
static const int UnitPidChannels = 6;
static const QString PidNotUsed = QStringLiteral("NotUsed");
// The task groups of a unit and the pause after each while the tasks are sent, ms.
static const int PidTaskGroups = 5;
static const int PidTaskGroupPauseMs = 10;
static const int SensorMappings = 12;
static const int InputBits = 64;
// Display identifier of unit u's process value: ProcessDisplayId + u.
static const int ProcessDisplayId = 40200;
// The highest ADC and PWM index of a unit's status record; above, the unit's extra values.
static const int StatusAdcLast = 5;
static const int StatusPwmLast = 3;
static const int StatusDacValues = 2;

void ZelCNC::initMultidev()
{
    const KXmlItem *countItem = getItem(QStringLiteral("cnc-multidev-count"));
    // Each unit has one enable G-variable of 7101 to 7116.
    const int count = countItem ? qBound(0, iround(countItem->Value), int(MultidevUnits)) : 0;
    if (count == 0)
        return;
    // One timer however often the units are set up again: its id names it alone.
    if (m_multidevTimer < 0)
        m_multidevTimer = startTimer(MultidevTimerMs);
    // A repeated set-up (the external-unit settings page) replaces the units.
    m_units.clear();
    for (int i = 0; i < count; ++i) {
        auto unit = std::make_unique<MarkerDevice>(new CCommon_Master(UnitMasterMode));
        connect(unit.get(), &MarkerDevice::broadcastReady, this, &ZelCNC::broadcastReady);
        m_units.push_back(std::move(unit));
    }
    configureMultidev(count);
    initMultidevSensorsMapping();
    refreshMultidevPidTasks();
    sendMultidevTriggersCfg();
    for (int i = 0; i < count; ++i) {
        MarkerDevice *unit = m_units[size_t(i)].get();
        // The rule of the enable variable: non-zero starts the link. The item it was read from
        // stays as it is.
        if (getFVariable(MultidevEnableVariable + i + 1) != 0.0)
            unit->start();
        unit->DeviceUpEvent();
    }
}

// The PID configuration of that name, or null.
static autogas_pid_config_t *
namedPidConfig(const std::vector<std::unique_ptr<multidev_pid_config_t>> &configs,
               const QString &name)
{
    for (const std::unique_ptr<multidev_pid_config_t> &entry : configs) {
        if (entry->pidname == name)
            return &entry->config;
    }
    return nullptr;
}

void ZelCNC::configureMultidev(int count)
{
    for (int n = 1; n <= count; ++n) {
        const KXmlItem *item = getItem(QString::asprintf("cnc-multidev-device-%d", n));
        if (!item)
            continue;
        MarkerDevice *unit = m_units[size_t(n - 1)].get();
        const QString address = item->attribute(QStringLiteral("ip-address")).trimmed();
        const QString image = item->attribute(QStringLiteral("romfs")).trimmed();
        if (!address.isEmpty() && !image.isEmpty()) {
            bool ok = false;
            const int port = item->attribute(QStringLiteral("port")).trimmed().toInt(&ok, 0);
            unit->unitPort = quint16(ok && port > 0 && port < 65536 ? port : DefaultUnitPort);
            unit->unitAddress = address;
            unit->romFileName = image;
            unit->unitNumber = n;
            const bool enabled = item->attribute(QStringLiteral("enabled")) == QLatin1String("yes");
            setVariable(MultidevEnableVariable + n, enabled ? 1.0 : 0.0);
        } else {
            setVariable(MultidevEnableVariable + n, 0.0);
        }
        for (int k = 0; k < UnitPidChannels; ++k) {
            const QString name = item->attribute(QString::asprintf("pid%d", k + 1));
            if (name.isEmpty() || name == PidNotUsed)
                continue;
            if (autogas_pid_config_t *config = namedPidConfig(multidev_pid_configs, name))
                unit->setPidCfg(static_cast<unsigned char>(k), config);
        }
    }
}

void ZelCNC::initMultidevSensorsMapping()
{
    multidev_sensors_mapping.clear();
    for (int n = 1; n <= SensorMappings; ++n) {
        const KXmlItem *item = getItem(QString::asprintf("multidev-sensors-mapping-%d", n));
        if (!item || item->attribute(QStringLiteral("enabled")) != QLatin1String("yes"))
            continue;
        bool unitOk = false, inputOk = false, closedOk = false;
        multidev_sensor_map_t record;
        record.unit = item->attribute(QStringLiteral("dev")).trimmed().toInt(&unitOk);
        record.input = item->attribute(QStringLiteral("input")).trimmed().toInt(&inputOk);
        record.closed = item->attribute(QStringLiteral("closed")).trimmed().toInt(&closedOk);
        // An input beyond the unit's 64-bit word names no bit.
        if (!unitOk || !inputOk || !closedOk || record.input < 0 || record.input >= InputBits)
            continue;
        record.alarm = iround(item->Value);
        multidev_sensors_mapping << record;
    }
}

void ZelCNC::refreshMultidevPidTasks()
{
    for (const autogas_pid_task_t &task : multidev_pid_tasks) {
        MarkerDevice *unit = multidev(task.device - 1);
        if (!unit)
            continue;
        unit->addPidTask(task.channel, task.selector, task.id, task.setValue, task.riseTime);
    }
}

void ZelCNC::updateMultidevPidTask()
{
    m_multidevPidTimer.stop();
    refreshMultidevPidTasks();
    for (const std::unique_ptr<MarkerDevice> &unit : m_units) {
        if (!unit->linkRunning)
            continue;
        for (int group = 0; group < PidTaskGroups; ++group) {
            unit->sendPLCPidTasks(static_cast<unsigned char>(group));
            // The unit takes one task group at a time.
            QThread::msleep(PidTaskGroupPauseMs);
        }
    }
}

void ZelCNC::resendMultidevPidCfg()
{
    for (const std::unique_ptr<MarkerDevice> &unit : m_units) {
        if (unit->linkRunning)
            unit->sendAllPidCfg();
    }
}

void ZelCNC::sendMultidevTriggersCfg()
{
    for (const std::unique_ptr<MarkerDevice> &unit : m_units) {
        if (unit->linkRunning)
            unit->sendPLCEvents();
    }
}

void ZelCNC::sendMasterData0(unsigned char value)
{
    for (const std::unique_ptr<MarkerDevice> &unit : m_units)
        unit->sendMasterVar(0, value);
}

zelcnc_hw_t *ZelCNC::dev_hwdata(unsigned index)
{
    MarkerDevice *unit = multidev(int(qMin(index, unsigned(MultidevUnits))));
    if (!unit)
        return nullptr;
    QMutexLocker lock(&MarkerMutex);
    return unit->statusQueue.isEmpty() ? nullptr : unit->statusQueue.takeLast();
}

void ZelCNC::markerDataHandler()
{
    qDebug() << "ZelCNC::markerDataHandler()";
}

void ZelCNC::setMarkerConfig() {}

MarkerDevice *ZelCNC::multidev(int index) const
{
    return (index >= 0 && index < int(m_units.size())) ? m_units[size_t(index)].get() : nullptr;
}

void ZelCNC::switchMultidev(int index, double value)
{
    MarkerDevice *device = multidev(index);
    // A unit beyond the configured ones has no variable to switch.
    if (!device)
        return;
    const bool on = value != 0.0;
    const int n = index + 1;
    setItemAttribute(QString::asprintf("cnc-multidev-device-%d", n), QStringLiteral("enabled"),
                     on ? QStringLiteral("yes") : QStringLiteral("no"));
    qDebug() << index << "GVAR_MULTIDEV_ENABLE16:" << n << value;
    m_variables[MultidevEnableVariable + n].store(value, std::memory_order_relaxed);
    if (on)
        device->start();
    else
        device->stop();
}

static quint64 word64(const quint32 (&words)[2])
{
    return quint64(words[0]) | (quint64(words[1]) << 32);
}

void ZelCNC::drainMultidevQueues()
{
    for (const std::unique_ptr<MarkerDevice> &unit : m_units) {
        // The records are taken out under the mutex and handled outside it: the handlers
        // read the unit's inputs, which take the mutex themselves.
        QList<zelcnc_hw_t *> records;
        zelcnc_hw_t current{};
        {
            QMutexLocker lock(&MarkerMutex);
            if (unit->statusQueue.isEmpty())
                continue;
            multidevAliveCount = AliveTicks;
            while (unit->statusQueue.size() > 1)
                records << unit->statusQueue.takeFirst();
            // The newest record stays as the unit's current status, its message taken once.
            zelcnc_hw_t *newest = unit->statusQueue.first();
            current = *newest;
            newest->msg_code = 0;
        }
        const int device = unit->unitNumber;
        for (zelcnc_hw_t *record : records) {
            const std::unique_ptr<zelcnc_hw_t> owned(record);
            if (record->msg_code != 0)
                unit->dispatchMessage(record);
            updateMarkerData(record, device, unit.get());
            const quint64 inputs = word64(record->inputs);
            checkMultidevMappedInputs(device - 1, inputs, unit->lastInputs);
            unit->lastInputs = inputs;
            updateMultidevProc(device - 1, record->plc_proc);
        }
        if (current.msg_code != 0)
            unit->dispatchMessage(&current);
    }
}

void ZelCNC::updateMarkerData(zelcnc_hw_t *status, int device, MarkerDevice *unit)
{
    if (!status || !unit)
        return;
    for (KXmlItem *item : hardwareItems) {
        if (item->MultidevNumber != device || !item->Display)
            continue;
        const int i = item->Number;
        switch (item->plcType) {
        case KXmlItem::plc_multidev_inputs:
            item->setValue64(word64(status->inputs));
            break;
        case KXmlItem::plc_multidev_outputs:
            item->setValue64(word64(status->outputs));
            break;
        case KXmlItem::plc_multidev_adc_inputs:
            if (i >= 0)
                item->setValue64(i <= StatusAdcLast ? status->adc[i] : unit->extraAdc(i - 6));
            break;
        case KXmlItem::plc_multidev_dac_outputs:
            if (i >= 0 && i < StatusDacValues)
                item->setValue64(status->dac[i]);
            break;
        case KXmlItem::plc_multidev_pwm_outputs:
            if (i >= 0)
                item->setValue64(i <= StatusPwmLast ? status->pwm[i] : unit->extraPwm(i - 4));
            break;
        default:
            break;
        }
    }
}

void ZelCNC::checkMultidevMappedInputs(int unit, quint64 inputs, quint64 lastInputs)
{
    for (multidev_sensor_map_t &record : multidev_sensors_mapping) {
        if (record.unit != unit)
            continue;
        const quint64 bit = quint64(1) << record.input;
        // The first status after the mapping is built reports the input, later ones changes.
        if (((inputs ^ lastInputs) & bit) == 0 && !record.firstReport)
            continue;
        record.firstReport = 0;
        const qint32 level = (inputs & bit) ? (record.closed ^ 1) : record.closed;
        changeSenError(level != 0, unsigned(record.alarm));
    }
}

void ZelCNC::updateMultidevProc(int unit, int process)
{
    for (KXmlItem *item : hardwareItems) {
        if (item->DisplayID == ProcessDisplayId + unit && item->Display &&
            item->Display->IsVisible())
            item->Display->setValue(process, true);
    }
}

const quint32 *ZelCNC::exchangeRecord(int unit) const
{
    return (unit >= 0 && unit < MultidevUnits) ? m_exchangeRecords[size_t(unit)].data() : nullptr;
}

void ZelCNC::markExchangeRecordsEmpty()
{
    for (auto &record : m_exchangeRecords) {
        record[0] = ExchangeRecordEmpty;
        record[5] = ExchangeRecordEmpty;
    }
}

bool ZelCNC::skipBurnPlcRomfs() const
{
    const KXmlItem *item =
        const_cast<ZelCNC *>(this)->getItem(QStringLiteral("cnc-skip-burn-plc-romfs"));
    return item && iround(item->Value) != 0;
}
