// Device commands of the main board, the board variable writes and reads with the mailbox of
// variables 212 to 214, the device variables by slave name, the board variables bound to
// profile items and the store of the values the boards report back.
#include <machine/machineshared.h>
#include <machine/zelcnc.h>

#include <core/numeric.h>
#include <motion/cmd2core_t.h>
#include <motion/cmoving.h>

#include <QDebug>
#include <cstring>

// Slaves below 16 take the short form of a variable write (one byte of first number), the
// others the long form; slaves from 32 on are Modbus slaves served through the board.
static const int ShortFormSlaves = 16;
static const int ModbusSlaves = 32;
// Given in place of a variable number, this turns a write into a read: the value then names the
// variable to ask for.
static const unsigned short ReadRequest = 0xFFFF;
// Board variables bound to profile items with their own handling.
static const int ToolNumberVariable = 132;
// Numbers in this range hold two parts: the high word is the variable to write, 0xD4 = 212, and
// the low word, 0 to 0x2000, is the code put into it.
static const int MailboxCodedFirst = 0xD40000;
static const int MailboxCodedLast = 0xD42000;
static const int ArcVoltageAdjustVariable = 7012;
static const int ArcVoltageRefDelayMs = 300;
static const int DisplayRefreshMs = 300;
// The mailbox's check pattern in its first two values.
static const unsigned short ExtDataMark0 = 0x2139;
static const unsigned short ExtDataMark1 = 0x6363;
static const int WatchListFirstVariable = 8310;

void ZelCNC::send2device(unsigned char a, unsigned char b, unsigned char cmd, unsigned char *args,
                         unsigned char n)
{
    // Device and sub-address stay in the record; the motion core sends the command byte and
    // the payload.
    cmd2core_t *record = cmd2core_t::create(RecordCore, C_device_cmd, n + 7);
    record->data[0] = a;
    record->data[1] = b;
    record->data[2] = cmd;
    if (args && n > 0)
        std::memcpy(record->data + 3, args, n);
    passToCoordinator(record);
}

void ZelCNC::send2core(int code, unsigned short value)
{
    cmd2core_t *record = cmd2core_t::create(RecordCore, quint16(code), 6);
    record->setValue<quint16>(0, value);
    passToCoordinator(record);
}

void ZelCNC::reinitMaster()
{
    send2core(C_file_mode, 0);
}

void ZelCNC::resetPrivodState()
{
    send2core(C_abort_stream, 0);
}

void ZelCNC::abortStream()
{
    resetPrivodState();
}

// The record leaves the caller's hands in both branches, so callers must not touch it afterwards.
// Without a Moving object the command is dropped without a message.
void ZelCNC::passToCoordinator(cmd2core_t *cmd)
{
    if (Moving)
        Moving->DoCmd(cmd);
    else
        delete cmd;
}

// Bit k of the mask stands for variable first + k, and values holds one word for each set bit,
// packed without gaps: first 212 with mask 7 takes three words for 212, 213 and 214. The caller
// must supply that many words, as the array's length cannot be checked here.
void ZelCNC::setZelSlaveVariables(int slave, int first, unsigned mask, unsigned short *values)
{
    if (mask == 0) {
        qDebug() << "Error: setZelSlaveVariables: mask==0 given.";
        return;
    }
    const bool shortForm = slave >= 0 && slave < ShortFormSlaves;
    // The slave is one byte, the first number one byte in the short form and two in the long
    // one: a larger one would write other variables.
    if (slave < 0 || slave > 255 || first < 0 || first > (shortForm ? 0xFF : 0xFFFF)) {
        qDebug() << "Error: setZelSlaveVariables: slave or first variable out of range:" << slave
                 << first;
        return;
    }
    int count = 0;
    for (unsigned m = mask; m != 0; m >>= 1)
        count += int(m & 1);
    // This search ends because a zero mask was turned away above.
    int lowest = 0;
    while (!(mask & (1u << lowest)))
        ++lowest;
    if (first == MailboxVariable && count >= 2 && values[0] == ExtDataMark0 &&
        values[1] == ExtDataMark1) {
        // Only the values given: the mailbox write carries three.
        QDebug line = qDebug().nospace().noquote();
        line << "ZelCNC::setZelSlaveVariable::EXTDATA:: " << values[0];
        for (int k = 1; k < qMin(count, 4); ++k)
            line << " " << QString::number(values[k], 16);
    }

    QByteArray payload;
    payload.append(char(slave));
    // The length counts the whole payload, itself included: slave, length, first number and
    // closing zero take one byte each and the mask four, which makes 8, plus two for each value.
    // The long form's first number takes one byte more. A full mask gives 64 + 9 = 73, so one byte
    // is enough.
    payload.append(char(2 * count + (shortForm ? 8 : 9)));
    if (shortForm) {
        payload.append(char(first));
    } else {
        appendWord(payload, quint16(first));
    }
    for (int shift = 0; shift < 32; shift += 8)
        payload.append(char((mask >> shift) & 0xFF));
    for (int k = 0; k < count; ++k) {
        // The display takes the new value at once, without waiting for the board's answer. The
        // number counts up from the lowest set bit, which agrees with the mask when the set bits
        // are adjacent.
        updateVariableDisplay(quint8(slave), first + lowest + k, values[k]);
        appendWord(payload, values[k]);
    }
    payload.append(char(0));
    send2device(MainBoardSlave, 0, DeviceWriteVariables,
                reinterpret_cast<unsigned char *>(payload.data()), quint8(payload.size()));
}

void ZelCNC::sendExtVariable(unsigned short code, int value)
{
    // The value is split by its bit pattern, low half first: 70000 = 65536 + 4464 becomes 4464 and
    // 1, and -1 becomes 0xFFFF twice.
    unsigned short values[3] = {code, quint16(quint32(value) & 0xFFFF),
                                quint16(quint32(value) >> 16)};
    setZelSlaveVariables(MainBoardSlave, MailboxVariable, 7, values);
}

void ZelCNC::requestVariables(unsigned char slave, unsigned char count, unsigned short number)
{
    QByteArray payload;
    payload.append(char(slave));
    payload.append(char(count));
    for (int k = 0; k < count; ++k)
        appendWord(payload, quint16(number + k));
    // The size is passed as one byte, so count may be at most 126 (2 + 2 * 126 = 254); the callers
    // here ask for one or two variables.
    send2device(MainBoardSlave, 0, DeviceReadVariables,
                reinterpret_cast<unsigned char *>(payload.data()), quint8(payload.size()));
}

void ZelCNC::getZelSlaveVariable(unsigned char slave, unsigned short number)
{
    // For a slave below 16 nothing is requested and nothing is logged.
    if (slave >= ShortFormSlaves)
        requestVariables(slave, 1, number);
}

void ZelCNC::getZelSlaveVariable32(unsigned char slave, unsigned short number)
{
    if (slave == MainBoardSlave || slave >= ShortFormSlaves)
        requestVariables(slave, 2, number);
}

// Splits the number into the start of its group of 32 and a bit within the group: 70 gives first
// 64 and mask 1 << 6. The value goes out as a whole word; the mask merely selects the variable.
void ZelCNC::writeDeviceBit(int slave, int number, unsigned short value)
{
    int first = number < 32 ? 0 : number & ~31;
    unsigned mask = 1u << (number & 31);
    // The short form reaches 256 to 271 only through the mask offset.
    if (slave < ShortFormSlaves && number >= 256 && number < 272) {
        // For 260 this gives first 244 with bit 16, and 244 + 16 = 260. The plain split would give
        // first 256, which does not fit the short form's single byte and would be refused by
        // setZelSlaveVariables.
        first = number - 16;
        mask = 1u << 16;
    }
    setZelSlaveVariables(slave, first, mask, &value);
}

void ZelCNC::setZelDevVar(int device, int number, int value)
{
    int key = number;
    if (device >= 0 && device < ShortFormSlaves) {
        writeDeviceBit(device, number, quint16(value));
        if (device == MainBoardSlave)
            return;
        // For these slaves the pollers are looked up by the number within its group of 32, so a
        // write to 70 refreshes the poller of variable 6.
        if (number >= 32)
            key = number % 32;
    } else if (number != ReadRequest) {
        unsigned short word = quint16(value);
        setZelSlaveVariables(device, number, 1, &word);
    } else {
        requestVariables(quint8(device), 1, quint16(value));
    }
    for (KSDisplayItemBase *poller : displayPollers) {
        if (poller->device() == device && poller->variable() == key)
            poller->updateOnce(DisplayRefreshMs);
    }
}

// The slave of a slave name: "THC" (and "dev_THC" where allowed) the height control, else an
// integer in C notation from 0 to 255.
static bool slaveFromName(const QString &name, bool devThc, int &slave)
{
    if (name == QLatin1String("THC") || (devThc && name == QLatin1String("dev_THC"))) {
        slave = ZelCNC::ThcSlave;
        return true;
    }
    bool ok = false;
    // Base 0 accepts hexadecimal and octal as well: "0x10" is 16 and "010" is 8. On failure the
    // caller's slave is left unchanged.
    const qlonglong n = name.trimmed().toLongLong(&ok, 0);
    if (!ok || n < 0 || n > 255)
        return false;
    slave = int(n);
    return true;
}

void ZelCNC::writeNamedSlave(int slave, unsigned short number, unsigned value)
{
    // The limit here is 32, not 16 as in setZelDevVar: slaves 16 to 31 also go through
    // writeDeviceBit, and the read request applies from slave 32 on.
    if (slave < ModbusSlaves) {
        writeDeviceBit(slave, number, quint16(value));
    } else if (number == ReadRequest) {
        requestVariables(quint8(slave), 1, quint16(value));
    } else {
        unsigned short word = quint16(value);
        setZelSlaveVariables(slave, number, 1, &word);
    }
}

void ZelCNC::directZelDevVar(const QString &slaveName, unsigned short number, unsigned value)
{
    qDebug() << "ZelCNC::directZelDevVar(): " << slaveName << number << value;
    int slave = 0;
    if (!slaveFromName(slaveName, true, slave)) {
        qDebug() << "ZelCNC::directZelDevVar(): Unknown Slave name:" << slaveName;
        return;
    }
    if (slave >= ModbusSlaves)
        qDebug() << "SET-MODBUS-ADDRESS";
    writeNamedSlave(slave, number, value);
}

void ZelCNC::changeZelDevVar(int delta, const QString &slaveName, unsigned short number)
{
    int slave = 0;
    if (!slaveFromName(slaveName, false, slave)) {
        qDebug() << "ZelCNC::changeZelDevVar(): Unknown Slave name:" << slaveName;
        return;
    }
    // The change is added to the value the poller holds, not to one freshly read from the board:
    // 10 with delta 5 writes 15. Without a poller the delta itself is written as the value.
    int value = delta;
    if (const KSDisplayItemBase *poller = displayPoller(slave, number))
        value = poller->value() + delta;
    else
        qDebug() << "DevVariable wasn't found: " << slaveName << number;
    writeNamedSlave(slave, number, unsigned(value));
}

KSDisplayItemBase *ZelCNC::displayPoller(int device, int number) const
{
    for (KSDisplayItemBase *poller : displayPollers) {
        if (poller->device() == device && poller->variable() == number)
            return poller;
    }
    return nullptr;
}

int ZelCNC::getZelDevVar(int device, int number, int &value)
{
    const KSDisplayItemBase *poller = displayPoller(device, number);
    // This is the value last held by the display; no request goes to the board, and the return
    // value tells a real 0 from a missing poller.
    value = poller ? poller->value() : 0;
    return poller ? 1 : 0;
}

void ZelCNC::updateVariableDisplay(unsigned char device, int number, int value)
{
    if (KSDisplayItemBase *poller = displayPoller(device, number))
        poller->setValue(value, false);
}

void ZelCNC::addDeviceVariable(unsigned device, unsigned number, int value)
{
    // Position i of the watch list feeds variable 8310 + i, and a number listed twice sets both.
    // Negative entries are skipped, and the device is not compared.
    for (int i = 0; i < int(deviceWatchList.size()); ++i) {
        if (deviceWatchList[size_t(i)] >= 0 && unsigned(deviceWatchList[size_t(i)]) == number)
            setVariable(WatchListFirstVariable + i, value);
    }
    for (device_var_array_t &entry : deviceVariables) {
        if (entry.device != qint32(device))
            continue;
        ++entry.updates;
        for (device_var_t &variable : entry.variables) {
            if (variable.number == qint32(number)) {
                variable.value = value;
                return;
            }
        }
        entry.variables.append({qint32(number), double(value)});
        return;
    }
    deviceVariables.append({qint32(device), 0, {{qint32(number), double(value)}}});
}

void ZelCNC::updateXmlCncVar(int slave, int number, int value)
{
    bool matched = false;
    for (int i = 0; i < cncVariables.size(); ++i) {
        cnc_var_t &entry = cncVariables[i];
        if (entry.slave != quint8(slave) || entry.number != number)
            continue;
        matched = true;
        if (entry.value != value) {
            // Stored before sending, because sendXmlCncVar reads the value from the list. An
            // unchanged value sends nothing, and a pair seen for the first time is merely added
            // below.
            entry.value = value;
            sendXmlCncVar(i);
        }
    }
    if (!matched)
        cncVariables.append({quint8(slave), number, value});
}

void ZelCNC::sendXmlCncVar(int index)
{
    if (index < 0 || index >= cncVariables.size())
        return;
    // A copy, so that the calls below work on fixed values even if the list changes meanwhile.
    const cnc_var_t entry = cncVariables.at(index);
    if (entry.number == ToolNumberVariable) {
        setVariable(CurrentToolVariable, entry.value);
        configureToolNumber();
    } else if (entry.number >= MailboxCodedFirst && entry.number <= MailboxCodedLast) {
        // Number 0xD41003 with value 70000 writes 0x1003, 4464 and 1 to variables 212, 213 and
        // 214.
        unsigned short values[3] = {quint16(entry.number & 0xFFFF),
                                    quint16(quint32(entry.value) & 0xFFFF),
                                    quint16(quint32(entry.value) >> 16)};
        setZelSlaveVariables(entry.slave, entry.number >> 16, 7, values);
    } else if (entry.number == ArcVoltageRefVariable) {
        // A reference of 120 with an adjustment of 5 in variable 7012 is kept as 125. Each further
        // change replaces it and restarts the delay, so a quick series of changes ends in one
        // write of the last value.
        m_pendingArcVoltageRef = iround(entry.value + getFVariable(ArcVoltageAdjustVariable));
        m_hcontrolVrefTimer.start(ArcVoltageRefDelayMs);
    } else {
        unsigned short word = quint16(quint32(entry.value) & 0xFFFF);
        setZelSlaveVariables(entry.slave, entry.number, 1, &word);
    }
}

void ZelCNC::updateHcontrolVref()
{
    // Stopped first so that the timer does not fire again for a value already sent.
    m_hcontrolVrefTimer.stop();
    unsigned short word = quint16(m_pendingArcVoltageRef);
    setZelSlaveVariables(MainBoardSlave, ArcVoltageRefVariable, 1, &word);
}
