// The external units: their drivers made from the profile, their enable variables and the
// drain of their status queues.
#include <machine/zelcnc.h>

#include <core/numeric.h>
#include <motion/ccommon_master.h>
#include <motion/markerdevice.h>
#include <motion/markermutex.h>

#include <QDebug>
#include <memory>

// The link kind of the units: UDP to the unit's own address and port.
static const int UnitMasterMode = 6;
static const int DefaultUnitPort = 4220;
// A status record sets the units' alive count to this many watchdog ticks.
static const int AliveTicks = 2;

static qint32 pidAttribute(const KXmlItem *item, const char *name)
{
    return item->attribute(QLatin1String(name)).trimmed().toInt();
}

void ZelCNC::initMultidev()
{
    m_units.clear();
    for (int channel = 0; channel < 8; ++channel) {
        const KXmlItem *item = getItem(QString::asprintf("autogas-pid-config-%d", channel));
        if (!item)
            continue;
        autogas_pid_config_t &c = pidConfigs[channel];
        c.K0 = pidAttribute(item, "K0");
        c.Ktask = pidAttribute(item, "Ktask");
        c.Kp = pidAttribute(item, "Kp");
        c.Ki = pidAttribute(item, "Ki");
        c.Kd = pidAttribute(item, "Kd");
        c.Kh = pidAttribute(item, "Kh");
        c.ctlMin = pidAttribute(item, "ctlMin");
        c.ctlMax = pidAttribute(item, "ctlMax");
        c.sensK0 = pidAttribute(item, "sensK0");
        c.sensK1024 = pidAttribute(item, "sensK1024");
    }
    for (int n = 1; n <= MultidevUnits; ++n) {
        KXmlItem *item = getItem(QString::asprintf("cnc-multidev-device-%d", n));
        if (!item)
            break;
        auto device = std::make_unique<MarkerDevice>(new CCommon_Master(UnitMasterMode));
        connect(device.get(), &MarkerDevice::broadcastReady, this, &ZelCNC::broadcastReady);
        device->unitAddress = item->attribute(QStringLiteral("ip-address")).trimmed();
        bool ok = false;
        const int port = item->attribute(QStringLiteral("port")).trimmed().toInt(&ok);
        device->unitPort = quint16(ok && port > 0 && port < 65536 ? port : DefaultUnitPort);
        device->romFileName = item->attribute(QStringLiteral("romfs")).trimmed();
        device->unitNumber = n;
        for (int channel = 0; channel < 8; ++channel) {
            if (getItem(QString::asprintf("autogas-pid-config-%d", channel)))
                device->setPidCfg(static_cast<unsigned char>(channel), &pidConfigs[channel]);
        }
        const bool usable = !device->unitAddress.isEmpty() && !device->romFileName.isEmpty();
        const bool enabled =
            usable && item->attribute(QStringLiteral("enabled")) == QLatin1String("yes");
        m_units.push_back(std::move(device));
        setGVariable(MultidevEnableVariable + n, enabled ? 1.0 : 0.0);
    }
}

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
    if (KXmlItem *item = getItem(QString::asprintf("cnc-multidev-device-%d", n)))
        item->setAttribute(QStringLiteral("enabled"),
                           on ? QStringLiteral("yes") : QStringLiteral("no"));
    qDebug() << index << "GVAR_MULTIDEV_ENABLE16:" << n << value;
    m_variables[MultidevEnableVariable + n].store(value, std::memory_order_relaxed);
    if (on)
        device->start();
    else
        device->stop();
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
            checkMultidevMappedInputs(device - 1, record->inputs[0], unit->lastInputs);
            unit->lastInputs = record->inputs[0];
            updateMultidevProc(device - 1, record->plc_proc);
        }
        if (current.msg_code != 0)
            unit->dispatchMessage(&current);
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
