// The EtherCAT master unit on the board link: its packets ('c': drive positions and
// deviations, scope samples, the slave list, drive status words), the supervision of drive
// readiness, the check of the reported slaves against the profile, the configuration and drive
// parameter commands (device command 97), restart and enable (device command 100) and their
// confirmations.
#include <machine/machineshared.h>
#include <machine/zelcnc.h>

#include <core/kmessage.h>
#include <core/kxmlitem.h>
#include <core/numeric.h>
#include <machine/zeldialogsbase.h>
#include <machine/zelguineighbours.h>
#include <motion/devdrive.h>

#include <QDebug>
#include <QPointer>
#include <QtEndian>
#include <cmath>
#include <cstring>

// Decodes packets from the EtherCAT master into drive arrays and machine variables, and sends
// configuration, parameters and control commands back. catDataMessage checks the length once for a
// sub-type, and the handlers it calls rely on that check. Slave records collect until the end
// marker, which compares them with the profile and sends the configuration. Status words pass
// through refreshCATStatus, which acts only on changes and finishes an enable request begun by
// toggleEnableECAT. Incoming numbers are little-endian, outgoing ones big-endian.
QVector<ec_drive_parameter_t> ECServoParameters;

// Device 2 commands of the master unit.
static const unsigned char EcatCommand = 97;
static const unsigned char EcatControl = 100;
// This and the next constant are not device commands: they travel as the first payload byte under
// EcatCommand and select the layout of the rest.
static const unsigned char EcatConfiguration = 71;
static const unsigned char EcatParameters = 80;
// The last field written ends at byte 70, so the final four bytes of the message stay zero.
static const int ConfigurationBytes = 75;
// Data bytes in front of the payload: frame length, address, 'c', sub-type.
static const int PayloadAt = 4;
static const int Drives = 8;
static const int MaxParameterRecords = 16;
static const int MaxSlaveIds = 64;
static const int SlaveNameBytes = 64;
// Ends the incoming slave list as a position, and also stands in the drive byte of the message
// that closes a parameter transfer.
static const int EndOfSlaveList = 255;
static const int MaxSlaveRecords = 255;
// A drive is ready when the three low bits of its status word are set.
static const quint16 ReadyBits = 0x0007;
// Its low three bits are set as well, so driveReady accepts it; toggleEnableECAT compares the
// whole word to tell it from other ready words.
static const quint16 EnabledStatusWord = 0x0237;
static const int ActualPositionVariable = 9900;
static const int DeviationVariable = 9920;
static const int AuxValueVariable = 9936;
static const int MotorReadyVariable = 9970;
static const int DriveReadyVariable = 10210;
static const int FirstDrivesReadyVariable = 8362;
static const int StatusValueVariable = 8569;
// Temperatures of the status packet: raw x 0.018 + 32.
static const double TemperatureScale = 0.018;
// A raw 1000 gives 1000 x 0.018 + 32 = 50.
static const double TemperatureOffset = 32;
static const double ScopePointSpacing = 0.0001;
// Codes looked up in motor_matrix to find which drives move X and Y.
static const int MotorX = 16;
static const int MotorY = 17;
static const char SlavesItem[] = "cnc-ethercat-slaves";

// All three bits must be set: 0x0237 passes, 0x0233 does not, as its low bits are 011.
static bool driveReady(quint16 word)
{
    return (word & ReadyBits) == ReadyBits;
}

// The sensor error of a drive by its motor code; 0 for none.
static unsigned driveSensorError(int motor)
{
    switch (motor) {
    case 0:
        return 7;
    case 1:
        return 9;
    case 9:
        return 10;
    case 10:
        return 11;
    case 16:
        return 8;
    case 17:
        return 24;
    default:
        return 0;
    }
}

// The data bytes a sub-type reads, from the frame length byte on; 0 for one that reads none.
static int ecatPacketBytes(int subtype)
{
    // These sizes must cover the furthest read of each handler. Sub-type 1 needs 4 + 32 + 32 + 12
    // = 80 bytes, a sample packet 4 + 4 x 32 = 132, and status 4 + 16 + 16 + 8 + 18 = 62. A
    // handler that reads more needs a larger number here.
    switch (subtype) {
    case 1:
        return 80;
    case 2:
    case 3:
    case 4:
    case 5:
    case 6:
    case 8:
    case 9:
    case 10:
    case 11:
        return 132;
    case 12:
        return PayloadAt + 1 + 4 + 4 + SlaveNameBytes;
    case 31:
        return 62;
    default:
        return 0;
    }
}

// Entry point for the master's packets. It works out how many bytes may be read, drops packets
// that are too short or of an unhandled sub-type, and only then dispatches, so the handlers do no
// length checks of their own.
void ZelCNC::catDataMessage(const unsigned char *data, int length)
{
    // Only the frame's payload is read: never the record's bytes past the frame, nor the
    // frame's own trailer.
    const int recordBytes = length - RecordHeader;
    // The smaller of the record's size and the frame's own length counts. Null data or an empty
    // record gives 0 without touching data[0].
    const int available =
        (data && recordBytes > 0) ? qMin(recordBytes, int(data[0]) + 1 - FrameTrailer) : 0;
    if (available < PayloadAt) {
        qDebug() << "catDataMessage(): packet of" << length << "bytes dropped";
        return;
    }
    // Readable only because at least four bytes were established above.
    const int subtype = data[3];
    int needed = ecatPacketBytes(subtype);
    // The end of the slave list carries its position byte and nothing the list reads.
    if (subtype == 12 && available > PayloadAt && data[PayloadAt] == EndOfSlaveList)
        needed = PayloadAt + 1;
    if (needed == 0) {
        qDebug() << "catDataMessage()//NO HANDLE//" << length;
        qDebug() << "buf" << data[0] << data[1] << data[2] << data[3];
        return;
    }
    if (available < needed) {
        qDebug() << "catDataMessage(): sub-type" << subtype << "of" << available
                 << "bytes dropped, needs" << needed;
        return;
    }
    const unsigned char *payload = data + PayloadAt;
    switch (subtype) {
    case 1:
        for (int d = 0; d < Drives; ++d) {
            // Drive 3 has its position at payload byte 12 and its deviation at byte 44; they go to
            // variables 9903 and 9923.
            ecat_actual_pos[size_t(d)] = qFromLittleEndian<qint32>(payload + 4 * d);
            setVariable(ActualPositionVariable + d, ecat_actual_pos[size_t(d)]);
            ecat_pos_deviation[size_t(d)] = qFromLittleEndian<qint32>(payload + 32 + 4 * d);
            setVariable(DeviationVariable + d, ecat_pos_deviation[size_t(d)]);
        }
        for (int i = 0; i < 3; ++i) {
            ecat_aux_values[size_t(i)] = qFromLittleEndian<qint32>(payload + 64 + 4 * i);
            setVariable(AuxValueVariable + i, ecat_aux_values[size_t(i)]);
        }
        break;
    case 8:
    case 9:
    case 10:
    case 11:
        // All four sub-types append to the same channels 0 to 3. Samples are grouped by channel,
        // so channel 2, sample 3 lies at byte 4 x (16 + 3) = 76.
        for (int c = 0; c < 4; ++c) {
            for (int s = 0; s < 8; ++s)
                ecat_scope_channels[size_t(c)].append(
                    qFromLittleEndian<qint32>(payload + 4 * (8 * c + s)));
        }
        break;
    case 12:
        ecatSlaveEntry(payload);
        break;
    case 31:
        ecatDriveStatus(payload);
        break;
    // Only sub-types 2 to 6 arrive here, since those without a size returned earlier;
    // ecatScopeSamples depends on that range for its indices.
    default:
        ecatScopeSamples(subtype, payload);
        break;
    }
}

// Stores eight samples for each of four neighbouring drives, then turns the X and Y samples into
// path points. Sub-type 2 covers drives 0 to 3 and sub-type 6 drives 4 to 7, so the windows
// overlap and the highest index is 7.
void ZelCNC::ecatScopeSamples(int subtype, const unsigned char *payload)
{
    const int first = subtype - 2;
    for (int i = 0; i < 4; ++i) {
        for (int s = 0; s < 8; ++s)
            ecat_channel_samples[size_t(first + i)][size_t(s)] =
                qFromLittleEndian<qint32>(payload + 4 * (8 * i + s));
    }
    // The search stays inside this packet's four drives, because X and Y must come from the same
    // sample instants. The lowest matching drive wins, and a packet lacking either one adds no
    // points.
    int x = -1;
    int y = -1;
    for (int d = first; d < first + 4; ++d) {
        if (x < 0 && motor_matrix[size_t(d)] == MotorX)
            x = d;
        if (y < 0 && motor_matrix[size_t(d)] == MotorY)
            y = d;
    }
    if (x < 0 || y < 0)
        return;
    const double scaleX = pulsesPerUnit(0);
    const double scaleY = pulsesPerUnit(1);
    // Both scales are divisors below; the raw samples are already stored when this returns.
    if (scaleX == 0.0 || scaleY == 0.0) {
        qDebug() << "catDataMessage(): X or Y has no pulses per unit, no toolpath points";
        return;
    }
    const double offsetX = currentWorkOffset(0);
    const double offsetY = currentWorkOffset(1);
    for (int s = 0; s < 8; ++s) {
        // Counts run opposite to the path's sign: a sample of -5000 at 1000 pulses per unit with
        // offset 2 gives 5 - 2 = 3.
        const double px = -ecat_channel_samples[size_t(x)][size_t(s)] / scaleX - offsetX;
        const double py = -ecat_channel_samples[size_t(y)][size_t(s)] / scaleY - offsetY;
        if (!ecat_scope_path.isEmpty()) {
            const QPointF &last = ecat_scope_path.last();
            // The distance is the sum of the X and Y differences, measured from the last stored
            // point, not the last sample. Slow movement therefore adds up until it passes the
            // spacing, and the first point is always kept.
            if (std::fabs(px - last.x()) + std::fabs(py - last.y()) <= ScopePointSpacing)
                continue;
        }
        ecat_scope_path.append(QPointF(px, py));
    }
}

// Takes one record of the slave report. Position 0 starts a new list, other positions append, and
// 255 closes it. Every record, the closing one included, first sets the not-configured state.
void ZelCNC::ecatSlaveEntry(const unsigned char *payload)
{
    qDebug() << "(3)Not_Configured=true;";
    setNotConfigured(true);
    const int position = payload[0];
    if (position == EndOfSlaveList) {
        // Must run before the message below so that ecat_slaves_ok is current. The result does not
        // hold the configuration back: it goes out either way.
        checkECATSlavesCfg();
        if (ecat_slaves_ok)
            qDebug() << "ECAT Slaves OK, switch to working mode;";
        else
            qDebug() << "ECAT Slaves NOT OK, switch to working mode anyway;";
        sendECATCmd(EcatConfiguration);
        return;
    }
    if (position == 0)
        ECATSlaveInfo.clear();
    // Positions are one byte: a list longer than the positions can number is a master that
    // never restarts its report, and is not let grow without end.
    if (ECATSlaveInfo.size() >= MaxSlaveRecords) {
        qDebug() << "catDataMessage(): more than" << MaxSlaveRecords
                 << "slave records without position 0, record dropped";
        return;
    }
    ecat_slave_info_t slave;
    slave.position = quint32(position);
    // The numbers start at odd offsets after the position byte; qFromLittleEndian reads from
    // unaligned addresses, which a pointer cast would not guarantee.
    slave.vendor_id = quint32(qFromLittleEndian<qint32>(payload + 1));
    slave.product_code = quint32(qFromLittleEndian<qint32>(payload + 5));
    const char *name = reinterpret_cast<const char *>(payload + 9);
    // A name without a terminator is cut at 63 characters, so the read stays within the 64-byte
    // field.
    slave.name = QString::fromLatin1(name, int(qstrnlen(name, SlaveNameBytes - 1)));
    ECATSlaveInfo.append(slave);
}

// Copies the status words first, because refreshCATStatus compares them with the kept ones, then
// the error codes and the remaining values.
void ZelCNC::ecatDriveStatus(const unsigned char *payload)
{
    for (int d = 0; d < Drives; ++d)
        ecat_status_words[size_t(d)] = qFromLittleEndian<quint16>(payload + 2 * d);
    refreshCATStatus();
    for (int d = 0; d < Drives; ++d)
        ecat_error_codes[size_t(d)] = qFromLittleEndian<quint16>(payload + 16 + 2 * d);
    for (int i = 0; i < 2; ++i)
        ecat_status_aux[size_t(i)] = qFromLittleEndian<qint32>(payload + 32 + 4 * i);
    for (int i = 0; i < 9; ++i)
        ecat_status_values[size_t(i)] = qFromLittleEndian<quint16>(payload + 40 + 2 * i);
    // The last value is published unscaled in 8569; value 7 follows as a temperature in 8570, and
    // values 0 to 6 fill 8571 to 8577.
    setVariable(StatusValueVariable, ecat_status_values[8]);
    setVariable(StatusValueVariable + 1,
                ecat_status_values[7] * TemperatureScale + TemperatureOffset);
    for (int i = 0; i < 7; ++i)
        setVariable(StatusValueVariable + 2 + i,
                    ecat_status_values[size_t(i)] * TemperatureScale + TemperatureOffset);
}

// Compares each drive's new status word with the kept one and updates errors and ready variables
// only for those that differ. An unchanged word does nothing, so a repeated packet neither raises
// an error again nor completes a pending enable.
void ZelCNC::refreshCATStatus()
{
    bool changed = false;
    for (int d = 0; d < Drives; ++d) {
        const quint16 word = ecat_status_words[size_t(d)];
        if (word == ecat_kept_status_words[size_t(d)])
            continue;
        changed = true;
        const int motor = motor_matrix[size_t(d)];
        const unsigned error = driveSensorError(motor);
        if (!driveReady(word)) {
            if (error)
                setSenError(error);
            // Readiness is published twice, by motor code and by drive number: drive 2 with motor
            // 16 writes variables 9986 and 10212.
            setGVariable(MotorReadyVariable + motor, 0);
            setGVariable(DriveReadyVariable + d, 0);
        } else {
            qDebug() << "SERVO-READY::" << d << motor;
            if (error)
                clearSenError(error);
            setGVariable(MotorReadyVariable + motor, 1);
            setGVariable(DriveReadyVariable + d, 1);
            if (ecat_enable_pending) {
                bool all = true;
                // Runs after this drive's own variable is set, so the last drive to become ready
                // completes the set. If drives 6 and 7 turn ready in one packet, the pass for 6
                // still finds 7 at 0 and the pass for 7 succeeds.
                for (int i = 0; i < Drives; ++i)
                    all = all && getIVariable(DriveReadyVariable + i) > 0;
                if (all) {
                    kmessage(tr("EtherCAT servo drivers are Ready."), 0);
                    QStringList lines{QStringLiteral("M139")};
                    directRun(&lines);
                    // Cleared so that M139 runs once for each enable request, not at every later
                    // change of readiness.
                    ecat_enable_pending = 0;
                }
            }
        }
        ecat_kept_status_words[size_t(d)] = word;
    }
    if (changed) {
        // Covers drives 0 to 3 alone and judges them by the new words, unlike the enable check,
        // which wants all eight.
        bool firstReady = true;
        for (int d = 0; d < 4; ++d)
            firstReady = firstReady && driveReady(ecat_status_words[size_t(d)]);
        setVariable(FirstDrivesReadyVariable, firstReady ? 1 : 0);
    }
}

// Turns a semicolon-separated list into ids, one entry per non-empty part. An unreadable part
// becomes -1 instead of being dropped, which keeps later ids in their places; as ids are held in
// 64 bits, -1 never equals a real 32-bit one.
QVector<qint64> ZelCNC::ecatSlaveIds(const QString &text)
{
    QVector<qint64> ids;
    const QStringList parts = text.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (QString part : parts) {
        if (ids.size() == MaxSlaveIds) {
            qDebug() << "checkECATSlavesCfg(): more than" << MaxSlaveIds
                     << "slave ids, the rest is ignored";
            break;
        }
        part = part.trimmed();
        // The EtherCAT page writes an id with its top bit set as a signed 32-bit number,
        // "-0x" and the magnitude; it stands for the same 32 bits.
        const bool negative = part.startsWith(QLatin1String("-0x"), Qt::CaseInsensitive);
        if (negative)
            part = part.mid(3);
        else if (part.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
            part = part.mid(2);
        // Hexadecimal digits and nothing else: no other sign, no second prefix.
        bool ok = !part.isEmpty();
        for (const QChar c : part)
            ok = ok && QByteArrayLiteral("0123456789abcdefABCDEF").contains(c.toLatin1());
        // Digits that exceed 32 bits clear ok here, and the entry ends up as -1.
        quint32 id = ok ? part.toUInt(&ok, 16) : 0;
        if (negative) {
            // Restores the 32-bit pattern by unsigned wraparound: "-0x7FFFFFFF" becomes
            // 0x80000001. A magnitude of zero or above 0x80000000 has no such signed form and is
            // refused.
            ok = ok && id >= 1 && id <= 0x80000000u;
            id = quint32(0) - id;
        }
        ids.append(ok ? qint64(id) : -1);
    }
    return ids;
}

// Compares the profile's lists with the reported slaves position by position, so the same slaves
// in another order fail. Without a profile item both lists are empty, and the check passes only if
// no slave was reported.
void ZelCNC::checkECATSlavesCfg()
{
    QVector<qint64> vendors;
    QVector<qint64> products;
    if (KXmlItem *item = getItem(QLatin1String(SlavesItem))) {
        vendors = ecatSlaveIds(item->attribute(QStringLiteral("vendor_id")));
        products = ecatSlaveIds(item->attribute(QStringLiteral("product_code")));
    }
    const int count = products.size();
    qDebug() << "(Slave_Num!=zelcnc->ECATSlaveInfo.size())" << count
             << "!=" << ECATSlaveInfo.size();
    // A vendor list shorter than the product list leaves slaves unchecked: it fails.
    bool ok = count == ECATSlaveInfo.size() && vendors.size() >= count;
    // Stops at the first mismatch; the size test above also keeps every index within all three
    // lists.
    for (int i = 0; ok && i < count; ++i) {
        ok = products[i] == qint64(ECATSlaveInfo[i].product_code) &&
             vendors[i] == qint64(ECATSlaveInfo[i].vendor_id);
    }
    ecat_slaves_ok = ok;
}

// Builds and sends one of two messages: the configuration, with machine positions and settings, or
// the stored drive parameters, one message per drive. Any other code is logged and ignored.
void ZelCNC::sendECATCmd(int code)
{
    if (code == EcatConfiguration) {
        // The two plus axes' positions converted to whole pulses; they are sent both added to the
        // raw steps and on their own.
        const int e = iround(axes_plus[0].plus_position * axes_plus[0].plus_pulses_per_unit);
        const int f = iround(axes_plus[1].plus_position * axes_plus[1].plus_pulses_per_unit);
        const int *raw = m_devDrive->machineSteps;
        unsigned char payload[ConfigurationBytes] = {};
        payload[0] = EcatConfiguration;
        payload[1] = quint8(ecat_enabled);
        // Only 1, 5 and 10 are passed on as scope modes; any other setting is sent as 0.
        payload[2] =
            (ecat_scope == 1 || ecat_scope == 5 || ecat_scope == 10) ? quint8(ecat_scope) : 0;
        payload[3] = quint8(ecat_head);
        payload[4] = quint8(ecat_head_valid);
        payload[5] = 12;
        for (int i = 0; i < 12; ++i)
            qToBigEndian<quint32>(quint32(raw[i]), payload + 6 + 4 * i);
        payload[54] = 2;
        // The sum is unsigned so that a negative offset wraps correctly: 1000 steps with an offset
        // of -200 give 800.
        qToBigEndian<quint32>(quint32(raw[14]) + quint32(e), payload + 55);
        qToBigEndian<quint32>(quint32(raw[15]) + quint32(f), payload + 59);
        qToBigEndian<quint32>(quint32(e), payload + 63);
        qToBigEndian<quint32>(quint32(f), payload + 67);
        qDebug() << "devdrive->RawPosition[i];" << axes_plus[0].plus_position
                 << axes_plus[1].plus_position;
        qDebug() << "OFFSET" << e << f;
        send2device(MainBoardSlave, 0, EcatCommand, payload, ConfigurationBytes);
        return;
    }
    if (code != EcatParameters) {
        qDebug() << "ZelCNC::sendECATCmd(): unknown sub-command" << code;
        return;
    }
    qDebug() << "ZelCNC::sendECDriveParameters()" << ECServoParameters.size();
    bool sent = false;
    for (int drive = 0; drive < Drives; ++drive) {
        // Holds pointers into ECServoParameters, so that list must not change until this drive's
        // message has been built.
        QVector<const ec_drive_parameter_t *> records;
        for (const ec_drive_parameter_t &record : ECServoParameters) {
            if (record.param_drive == drive)
                records.append(&record);
        }
        const int l = records.size();
        if (l == 0)
            continue;
        // The whole drive is skipped rather than cut to 16 records; the remaining drives are still
        // sent.
        if (l > MaxParameterRecords) {
            qDebug() << "ZelCNC::sendECATCmd(): drive" << drive << "has" << l
                     << "parameters, more than" << MaxParameterRecords << "are refused";
            continue;
        }
        unsigned char payload[8 * MaxParameterRecords + 7] = {};
        payload[0] = EcatParameters;
        payload[1] = quint8(drive);
        payload[2] = quint8(l);
        for (int j = 0; j < l; ++j) {
            unsigned char *p = payload + 3 + 8 * j;
            // The object number travels as three bytes, highest first: 0x123456 is sent as 12, 34,
            // 56. Higher bits are dropped.
            const quint32 object = quint32(records[j]->param_object);
            p[0] = quint8(object >> 16);
            p[1] = quint8(object >> 8);
            p[2] = quint8(object);
            p[3] = quint8(records[j]->param_size);
            qToBigEndian<quint32>(quint32(records[j]->param_value), p + 4);
        }
        qDebug() << "FOUND:POS:" << drive << "k=" << 8 * l + 3 << "num=" << l;
        // Three header bytes, eight per record and four trailing zeros: two records make 23 bytes.
        // The limit of 16 gives 135, which still fits the one-byte length.
        send2device(MainBoardSlave, 0, EcatCommand, payload, quint8(8 * l + 7));
        sent = true;
    }
    // The closing message follows only if at least one drive's parameters went out; an empty or
    // wholly refused list sends nothing.
    if (sent) {
        unsigned char closing[6] = {EcatParameters, EndOfSlaveList, 0, 0, 0, 0};
        send2device(MainBoardSlave, 0, EcatCommand, closing, sizeof closing);
    }
}

void ZelCNC::sendECDriveParameters()
{
    qDebug() << "ZelCNC::sendECDriveParameters()" << ECServoParameters.size();
    sendECATCmd(EcatParameters);
}

void ZelCNC::restartECAT()
{
    unsigned char payload[2] = {2, 1};
    send2device(MainBoardSlave, 0, EcatControl, payload, 2);
}

// Derives the requested state from the last processed status words. If some drive is ready but its
// word is not 0x0237, it sends 1; if every ready drive already shows 0x0237, or none is ready, it
// sends 0.
void ZelCNC::toggleEnableECAT()
{
    unsigned char b = 0;
    for (quint16 word : ecat_kept_status_words) {
        if (driveReady(word) && word != EnabledStatusWord)
            b = 1;
    }
    qDebug() << "ZelCNC::toggleEnableECAT()" << b;
    unsigned char payload[2] = {3, b};
    send2device(MainBoardSlave, 0, EcatControl, payload, 2);
    // From here refreshCATStatus waits for a drive to turn ready with all eight ready before it
    // runs M139.
    ecat_enable_pending = 1;
}

// Sends nothing itself: restartECAT is handed to confirmThen as the action that follows the
// question.
void ZelCNC::askECATRestart()
{
    confirmThen(tr("Restart EtherCAT Master Unit & Drivers. Are you sure?"), &ZelCNC::restartECAT);
}

void ZelCNC::askECATEnable()
{
    confirmThen(tr("Toggle Enable EtherCAT Drivers. Are you sure?"), &ZelCNC::toggleEnableECAT);
}
