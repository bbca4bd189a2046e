// The configuration push of an external unit: one stage per tick of the configure timer.
#include <motion/markerdevice.h>
#include <motion/romimage.h>

#include <core/crc.h>
#include <core/kglobal.h>
#include <core/kxmlitem.h>
#include <core/numeric.h>
#include <core/zelcncbase.h>

#include <QDebug>

static const int LastStage = 17;
static const unsigned char ConfigCommand = 'x';
static const unsigned char SectorCommand = '>';
static const int PidMaskVariable = 129;
// The first stage after the ROM image: the PID configurations of channels 0 to 4.
static const int FirstPidStage = 3;
static const int TriggerItems = 8;

// The low 16 bits of a value, little-endian.
static void append16(QByteArray &out, int value)
{
    out.append(char(value & 0xFF));
    out.append(char((value >> 8) & 0xFF));
}

static bool integerAttribute(const KXmlItem *item, const char *name, int &value)
{
    bool ok = false;
    value = item->attribute(QLatin1String(name)).trimmed().toInt(&ok);
    return ok;
}

void MarkerDevice::configure()
{
    if (configureStage > LastStage)
        configureStage = LastStage;
    unsigned short zero = 0;
    switch (configureStage) {
    case 0:
        askRomFsCRC();
        if (zelcnc && zelcnc->skipBurnPlcRomfs())
            // The unit's checksum reply moves the push on.
            askRomFsCRC();
        else
            ++configureStage;
        return;
    case 1:
        if (burnRomFS() == 0)
            ++configureStage;
        return;
    case 2:
        burnRomFS_End();
        break;
    case 3:
    case 4:
    case 5:
    case 6:
    case 7:
        sendPidCfg(static_cast<unsigned char>(configureStage - 3));
        break;
    case 8:
    case 9:
    case 10:
    case 11:
    case 12:
        sendPLCPidTasks(static_cast<unsigned char>(configureStage - 8));
        break;
    case 13:
        sendPLCEvents();
        break;
    case 14:
        sendOutputsXORMask();
        break;
    case 15:
        if (zelcnc)
            zelcnc->sendMultidevPLCFunctions(this);
        break;
    case 16:
        if (zelcnc)
            zelcnc->dev_thcCfg();
        break;
    default:
        setVariables(255, 4, &zero);
        setVariables(255, 8, &zero);
        notConfigured = false;
        configureStage = 0;
        configureTimer.stop();
        return;
    }
    ++configureStage;
}

void MarkerDevice::romReply(quint16 crc)
{
    unitRomCrc = crc;
    if (configureTimer.isActive()) {
        if (configureStage != 0)
            return;
        if (unitRomCrc == romCrc) {
            configureStage = FirstPidStage;
            qDebug() << "ZELHEAD::ROMFS wasn't changed. Skip burn:" << romCrc;
        } else {
            configureStage = 1;
            qDebug() << "ZELHEAD::burn new ROMFS:" << romCrc;
        }
    } else if (unitRomCrc != romCrc) {
        ++romCrcMismatches;
    }
}

int MarkerDevice::sectorSize() const
{
    const int size = zelcnc ? zelcnc->romSectorSize() : 0;
    return qBound(1, size, MaxSectorSize);
}

QString MarkerDevice::romFilePath() const
{
    return kglobal.profilesRoot + QLatin1Char('/') + kglobal.currentProfile +
           QStringLiteral("/plc.data/") + romFileName;
}

bool MarkerDevice::openRomFile(const QString &path)
{
    return RomImage::open(romFile, path);
}

quint16 MarkerDevice::romChecksum()
{
    return RomImage::checksum(romFile);
}

int MarkerDevice::askRomFsCRC()
{
    if (romFile.isOpen())
        return 0;
    romSector = RomOffset / sectorSize();
    const QString path = romFilePath();
    romFile.setFileName(path);
    if (!openRomFile(path))
        return 0;
    romSize = qint32(romFile.size());
    romCrc = romChecksum();
    romFile.close();
    mailbox(20, quint16(romSize & 0xFFFF), 0);
    return 1;
}

int MarkerDevice::burnRomFS()
{
    const int size = sectorSize();
    if (!romFile.isOpen()) {
        romSector = RomOffset / size;
        const QString path = romFilePath();
        romFile.setFileName(path);
        if (!openRomFile(path))
            return 0;
    }
    const QByteArray data = romFile.read(size);
    if (!data.isEmpty()) {
        QByteArray args;
        append16(args, romSector);
        args.append(char(size));
        args.append(data);
        args.append(QByteArray(size - data.size(), '\0'));
        sendCommand(SectorCommand, reinterpret_cast<const unsigned char *>(args.constData()),
                    unsigned(args.size()));
        ++romSector;
        return data.size();
    }
    romCrc = romChecksum();
    romFile.close();
    return 0;
}

void MarkerDevice::burnRomFS_End()
{
    const unsigned char end[4] = {0xFF, 0xFF, 0, 0};
    sendCommand(SectorCommand, end, sizeof end);
    unsigned short zero = 0;
    setVariables(255, 4, &zero);
}

void MarkerDevice::setPidCfg(unsigned char channel, autogas_pid_config_t *config)
{
    if (channel >= device_plc_data_t::Channels)
        return;
    plcData.pidConfig[channel] = config;
    plcData.pidConfigMask = quint16(plcData.pidConfigMask | (1u << channel));
}

void MarkerDevice::sendPidCfg(unsigned char channel)
{
    unsigned short mask = plcData.pidConfigMask;
    setVariables(PidMaskVariable, 1, &mask);
    if (channel >= device_plc_data_t::Channels || !plcData.pidConfig[channel])
        return;
    const autogas_pid_config_t &c = *plcData.pidConfig[channel];
    const qint32 fields[14] = {c.K0,     c.Ktask,     c.Kp,      c.Ki,      c.Kd,
                               c.Kh,     c.ctlMin,    c.ctlMax,  c.field13, c.field14,
                               c.sensK0, c.sensK1024, c.field17, c.field18};
    QByteArray args;
    args.append(char(3));
    args.append(char(channel));
    args.append(char(channel));
    for (qint32 f : fields)
        append16(args, f);
    sendCommand(ConfigCommand, reinterpret_cast<const unsigned char *>(args.constData()),
                unsigned(args.size()));
}

void MarkerDevice::addPidTask(int channel, int selector, int id, double setValue, double riseTime)
{
    if (channel < 0 || channel >= device_plc_data_t::Channels) {
        qDebug() << "ERROR: wrong pid-id:" << channel;
        return;
    }
    QList<autogas_pid_task_t> &tasks = plcData.pidTasks[channel];
    autogas_pid_task_t *task = nullptr;
    for (autogas_pid_task_t &t : tasks) {
        if (t.id == id) {
            task = &t;
            break;
        }
    }
    if (!task) {
        tasks.append(autogas_pid_task_t());
        task = &tasks.last();
        task->channel = quint8(channel);
        task->id = id;
    }
    task->setValue = setValue;
    task->riseTime = iround(riseTime);
    task->selector = quint8(selector);
    pidTasksChanged = true;
}

void MarkerDevice::updatePidTask_RiseTime(int channel, int id, int value)
{
    if (channel < 0 || channel >= device_plc_data_t::Channels) {
        qDebug() << "ERROR: wrong pid-id:" << channel;
        return;
    }
    for (autogas_pid_task_t &t : plcData.pidTasks[channel]) {
        if (t.id == id) {
            t.riseTime = value;
            pidTasksChanged = true;
            return;
        }
    }
}

void MarkerDevice::sendPLCPidTasks(unsigned char channel)
{
    if (channel >= device_plc_data_t::Channels || plcData.pidTasks[channel].isEmpty()) {
        qDebug() << "Marker::PID is EMPTY, send Tasks ignored/" << channel;
        return;
    }
    const QList<autogas_pid_task_t> &tasks = plcData.pidTasks[channel];
    QByteArray args;
    args.append(char(2));
    args.append(char(channel));
    args.append(char(tasks.first().selector));
    args.append(char(tasks.size() & 0xFF));
    for (const autogas_pid_task_t &t : tasks) {
        args.append(char(t.id & 0xFF));
        args.append(char(0xFF));
        args.append(char(0xFF));
        append16(args, iround(t.setValue * 4096.0));
        append16(args, t.riseTime);
    }
    sendCommand(ConfigCommand, reinterpret_cast<const unsigned char *>(args.constData()),
                unsigned(args.size()));
}

void MarkerDevice::sendPLCEvents()
{
    QByteArray records;
    int count = 0;
    for (int n = 1; n <= TriggerItems && zelcnc; ++n) {
        const KXmlItem *item = zelcnc->getItem(QString::asprintf("multidev-trigger-inputs-%d", n));
        if (!item || unitNumber < 1 || unitNumber > 32)
            continue;
        if (!((quint32(iround(item->Value)) >> (unitNumber - 1)) & 1))
            continue;
        if (item->attribute(QStringLiteral("enabled")) != QLatin1String("yes"))
            continue;
        int output, input, edge, slot, id;
        if (!integerAttribute(item, "output", output) || !integerAttribute(item, "input", input) ||
            !integerAttribute(item, "edge", edge) || !integerAttribute(item, "slot", slot) ||
            !integerAttribute(item, "id", id))
            continue;
        const char record[6] = {2, char(output), char(id), char(input), char(edge), char(slot)};
        records.append(record, sizeof record);
        ++count;
    }
    QByteArray args;
    args.append(char(4));
    args.append(char(count));
    args.append(records);
    sendCommand(ConfigCommand, reinterpret_cast<const unsigned char *>(args.constData()),
                unsigned(args.size()));
}

void MarkerDevice::sendAllPidCfg()
{
    // A set-up still checking or writing the ROM image reaches the PID stages on its own; sent
    // there at once, it would leave the unit with part of an image.
    if (configureTimer.isActive() && configureStage < FirstPidStage)
        return;
    if (!configureTimer.isActive())
        configureTimer.start();
    configureStage = FirstPidStage;
}
