// The simulator's side of the link: the socket, the frames of a datagram, the commands and the
// answers.
#include <motion/cprivodsimulator.h>

#include <core/debuglog.h>
#include <motion/cprivodcore.h>
#include <motion/linkframe.h>
#include <motion/motionshared.h>
#include <motion/nbit.h>
#include <motion/s_cadrheader_t.h>

#include <QDebug>
#include <QFile>
#include <QUdpSocket>
#include <cstring>

// Zero lets the system pick a free port, which localPort then reports. The constructor reads this
// value when it binds, so a later change does not move an existing simulator.
quint16 CPrivodSimulator::SimulatorPort = 0;

static const char DefaultFileName[] = "PrgFile.bin";

// Command codes of the first payload byte.
enum : int {
    CmdStop = 0,
    CmdStart = 4,
    CmdClear = 15,
    CmdEndOfProgram = 16,
    CmdGlue = 32,
    CmdAxisShift = 40,
    // The step move of the boards from firmware 15.035 on: a 40-bit speed word.
    CmdWideAxisShift = 44,
    CmdPause = 47,
    CmdSetPosition = 80,
    CmdFeedOverride = 83,
    CmdVersionRequest = 86,
    CmdWriteVariables = 118,
    CmdManual = 109,
};

// Codes whose whole frame is kept as a program entry. dispatchFrame asks this first, so a code
// listed here never reaches the command switches below it.
static bool isBlockCommand(int code)
{
    switch (code) {
    case 1:
    case 3:
    case 10:
    case 18:
    case 19:
    case 20:
    case 21:
    case 28:
    case 42:
    case 43:
    case CadrFlyTech:
    case 103:
    case 116:
        return true;
    default:
        return false;
    }
}

// Commands that are acknowledged with the short answer and change nothing in the simulator.
static bool isAcceptedCommand(int code)
{
    switch (code) {
    case 62:
    case 65:
    case 71:
    case 83:
    case 86:
    case 88:
    case 94:
    case 97:
    case 100:
    case 106:
    case 114:
    case 118:
    case 120:
        return true;
    default:
        return false;
    }
}

// A little-endian 24-bit value, sign in the third byte.
static qint32 int24At(const unsigned char *p)
{
    const quint32 v = quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16;
    // Copies bit 23 into the upper byte: FF FF FF becomes -1, and 00 00 80 becomes -8388608.
    return (v & 0x800000u) ? qint32(v | 0xFF000000u) : qint32(v);
}

// The byte at `offset` of a sub-block, 0 beyond its container.
static int subByte(const unsigned char *sub, int available, int offset)
{
    // Lets the size be worked out before it is known whether the sub-block is complete; a size
    // taken from missing bytes is still checked against the container by ParseBlock.
    return offset < available ? sub[offset] : 0;
}

// The size of a sub-block of a glue container (the block without its first two bytes), read
// from the block offsets of its layout: sub-block index = block offset - 2.
static int subBlockSize(const unsigned char *sub, int available)
{
    // Both unknown cases return 254 to end the parse: a length byte of at most 255 leaves a
    // payload of at most 254, hence at most 252 bytes after the container's code and count. The
    // result therefore exceeds what is available, and ParseBlock stops there, since without a size
    // the next sub-block cannot be found.
    const int type = sub[0];
    auto mask = [&](int blockOffset) {
        return nbit(static_cast<unsigned char>(subByte(sub, available, blockOffset - 2)));
    };
    switch (type) {
    case 3:
        return 5;
    case 18:
    case 20:
        return 8 + 11 * mask(9);
    case 19:
        return 41 + 11 * mask(42);
    case 21:
        // The count byte sits at block offset 7, index 5 here; a count of 3 gives 6 + 2 * 3 = 12
        // bytes.
        return 6 + 2 * subByte(sub, available, 7 - 2);
    case 28: {
        // Only the low 11 bits select the parameter: bytes 1C 08 form 0x081C, which masks to 28
        // and so takes the size that depends on the mask.
        const int word = subByte(sub, available, 7 - 2) | subByte(sub, available, 8 - 2) << 8;
        const int p = word & 0x7FF;
        if (p == 1)
            return 16;
        if (p == 0 || p == 28 || p == 30 || p == 53 || (p >= 285 && p <= 287) ||
            (p >= 382 && p <= 385) || p == 389)
            return 16 + 4 * mask(17);
        qWarning() << "unknown param=" << p << "in cmd G0";
        return 254;
    }
    case 42:
        qWarning() << "Simulator: LineXOff found!";
        return 32 + 11 * mask(33);
    case 43:
        return 65 + 11 * mask(66);
    case 103:
        return 12 + subByte(sub, available, 13 - 2);
    case 116:
        return 27;
    default:
        qWarning() << "Block: unknown code " << type << " in block";
        return 254;
    }
}

CPrivodSimulator::CPrivodSimulator(int fileMode, QObject *parent)
    : QObject(parent), model(new CPrivodCore), peerAddress(QHostAddress::LocalHost),
      fileMode(fileMode)
{
    model->setSplineDebug(true);
    model->ClearCurrentDeltas();
    std::memcpy(programFileName, DefaultFileName, sizeof DefaultFileName);
    // A stand-by wait block owned by the simulator. currentBlock points at it whenever no program
    // entry is current, so FillCoord can ask for a type without a null check.
    alarm_cwait.bytes[1] = 6;
    alarm_cwait.bytes[2] = CadrWait;
    currentBlock = &alarm_cwait;

    socket = new QUdpSocket(this);
    // The loopback address only: the simulator serves 127.0.0.1, and no other host reaches it.
    if (!socket->bind(QHostAddress::LocalHost, SimulatorPort, QAbstractSocket::DontShareAddress))
        qWarning() << "Simulator: cannot bind port" << SimulatorPort << socket->errorString();
    // The timer is only configured here; the first datagram from the peer starts it.
    tickTimer.setInterval(TickMs);
    connect(&tickTimer, &QTimer::timeout, this, &CPrivodSimulator::slotSendData);
    connect(socket, &QUdpSocket::readyRead, this, &CPrivodSimulator::slotReadData);
    Stop();
    ProgramClear();
    // Set last, because Stop can leave ModeStopped behind.
    mode = ModeReset;
}

CPrivodSimulator::~CPrivodSimulator()
{
    tickTimer.stop();
    socket->close();
    // Deleting a QObject child removes it from its parent, so the base destructor does not delete
    // the socket again.
    delete socket;
    socket = nullptr;
    closeProgramFile(nullptr);
    program.clear();
    answerQueue.clear();
}

bool CPrivodSimulator::isBound() const
{
    return socket && socket->state() == QAbstractSocket::BoundState;
}

quint16 CPrivodSimulator::localPort() const
{
    return socket ? socket->localPort() : 0;
}

void CPrivodSimulator::slotReadData()
{
    unsigned char buffer[ReadSize];
    // Drains the socket, since one readyRead can stand for several datagrams and is not repeated
    // while one is left unread. An empty datagram gives n = 0 and still counts as a poll.
    while (socket && socket->hasPendingDatagrams()) {
        QHostAddress from;
        quint16 fromPort = 0;
        const qint64 n =
            socket->readDatagram(reinterpret_cast<char *>(buffer), sizeof buffer, &from, &fromPort);
        if (n < 0)
            break;
        ReceiveDatagram(buffer, int(n), from, fromPort);
    }
}

void CPrivodSimulator::ReceiveDatagram(const unsigned char *data, int length,
                                       const QHostAddress &from, quint16 fromPort)
{
    // The source is remembered only once it is known to be the peer: a foreign datagram
    // must not redirect the answers.
    bool ok = false;
    const quint32 source = from.toIPv4Address(&ok);
    if (!ok || source != peerAddress.toIPv4Address())
        return;
    senderAddress = from;
    senderPort = fromPort;
    if (!tickTimer.isActive())
        tickTimer.start();
    // The first byte is the link header, which the frame parser does not need. Anything of two
    // bytes or fewer is a poll, answered with a status if one is waiting and with the short answer
    // otherwise.
    if (length > 2) {
        Dispatch_Privod(data + 1, length - 1);
        // statusAxes tells whether the command left a status to send: FillCoord sets it, while
        // SendCmdData clears it because its own record is the answer.
        if (statusAxes)
            queueStatus();
    } else if (statusAxes) {
        queueStatus();
    } else {
        sendShortAnswer();
    }
}

// Walks the frames of one datagram. The first malformed length ends the walk; frames before it
// have already been executed and stay so.
void CPrivodSimulator::Dispatch_Privod(const unsigned char *data, int length)
{
    int pos = 0;
    // A frame needs its address byte, its length byte and a command code.
    while (pos + 2 < length) {
        const int l = data[pos + 1];
        // The length byte counts the payload plus the sequence byte, so a length of 9 means 8
        // payload bytes, command code included.
        const int payloadLength = l - 1;
        if (payloadLength < 1 || l > LinkMaxLength) {
            qWarning() << "PrivodSimulator: invalid frame length" << l << "at" << pos;
            return;
        }
        if (pos + 2 + payloadLength > length) {
            qWarning() << "PrivodSimulator: frame of length" << l << "runs past its datagram of"
                       << length + 1 << "bytes";
            return;
        }
        // Address, length, payload and, when the datagram holds it, the sequence byte.
        CPrivodCmd frame;
        // The last frame may lack its sequence byte, so the copy is cut at the end of the
        // datagram.
        std::memcpy(frame.bytes, data + pos, size_t(qMin(l + 2, length - pos)));
        dispatchFrame(frame, payloadLength);
        // The stride is the l + 2 bytes of the frame through its sequence byte plus three more:
        // with a length of 9 at position 0, the frame covers bytes 0 to 10 and the next one begins
        // at 14.
        pos += l + 5;
    }
}

void CPrivodSimulator::dispatchFrame(const CPrivodCmd &frame, int payloadLength)
{
    const unsigned char *payload = frame.bytes + 2;
    const int code = payload[0];
    if (isBlockCommand(code)) {
        storeBlock(frame);
        SendCmdData();
        return;
    }
    switch (code) {
    case CmdPause:
        TogglePause();
        sendShortAnswer();
        return;
    case CmdFeedOverride:
        // The override word needs two bytes after the code; a shorter frame is acknowledged but
        // leaves the override as it was.
        if (payloadLength >= 3)
            SetFeedOverride(quint16(payload[1] | payload[2] << 8));
        sendShortAnswer();
        return;
    case CmdVersionRequest:
        // A board that reports its version reports its work offsets and tool as well.
        sendShortAnswer();
        queueVersion();
        queueWorkOffsets();
        return;
    case CmdWriteVariables:
        WriteVariables(payload, payloadLength);
        sendShortAnswer();
        return;
    default:
        break;
    }
    if (isAcceptedCommand(code)) {
        sendShortAnswer();
        return;
    }
    switch (code) {
    case CmdStop:
        Stop();
        ProgramClear();
        closeProgramFile("emergency close PrgFile");
        SendCmdData();
        break;
    case CmdStart:
        holding = false;
        if (program.isEmpty()) {
            qWarning() << "Simulator: program empty at start?";
            mode = ModeStopEmpty;
        } else {
            qWarning() << "set ready to go! Program size" << program.size();
            // Starting is completed by the FillCoord call below, which writes the accepted state
            // into the status first and only then switches to ModeRunning.
            mode = ModeStartAccepted;
        }
        FillCoord();
        break;
    case CmdClear:
        ProgramClear();
        SendCmdData();
        break;
    case CmdEndOfProgram:
        // The host's end marker after the last block: the program runs on to its end.
        SendCmdData();
        break;
    case CmdGlue:
        ParseBlock(payload, payloadLength);
        SendCmdData();
        break;
    case CmdAxisShift:
    case CmdWideAxisShift: {
        // Speed and acceleration words, the axis, the distance in steps.
        const int at = code == CmdWideAxisShift ? 10 : 9;
        const int axis = payload[at];
        if (axis < Axes) {
            // The distance is scaled by 2^24, so 100 steps are passed as 1677721600. Widening to
            // 64 bits before the multiplication prevents overflow, and multiplying also handles
            // negative distances.
            model->ShiftAxis(axis, qint64(int32At(payload + at + 1)) * (qint64(1) << 24));
            CheckStepSoftLimits();
        } else {
            qWarning() << "PrivodSimulator: axis shift of no axis" << axis;
        }
        FillCoord();
        break;
    }
    case CmdSetPosition:
        SetPosition(payload);
        sendShortAnswer();
        break;
    case CmdManual:
        SetManualMoving(payload);
        FillCoord();
        break;
    default:
        qDebug("PrivodSimulator: Invalid cmd %d 0x%02X (%c)", code, code,
               code >= 32 && code < 127 ? code : '?');
        Debug_buffer(frame.bytes, 16, "invalid command to simulator");
        sendShortAnswer();
        break;
    }
}

void CPrivodSimulator::storeBlock(const CPrivodCmd &frame)
{
    bufferCount += frame.length() - 1;
    program.append(frame);
    const qint32 number = frame.number();
    // Only the next number in sequence advances the count. With 4 received, block 6 is stored too,
    // but the answers go on reporting 4.
    if (number == receivedCount + 1)
        receivedCount = number;
    else
        qWarning() << "Invalid cadr number" << number << " need" << receivedCount;
}

// A container holds its code, a count and then the sub-blocks back to back, without lengths of
// their own, so each start depends on the size of the one before. When parsing stops early, the
// sub-blocks already stored remain in the program.
void CPrivodSimulator::ParseBlock(const unsigned char *payload, int length)
{
    const int count = length > 1 ? payload[1] : 0;
    int pos = 2;
    for (int i = 0; i < count; ++i) {
        const int available = length - pos;
        if (available < 1) {
            qWarning() << "Block: container ends after" << i << "of" << count << "blocks";
            return;
        }
        const unsigned char *sub = payload + pos;
        const int size = subBlockSize(sub, available);
        // Must precede storeSubBlock, which copies size bytes without checking them against the
        // container.
        if (size > available) {
            qWarning() << "Block: block of" << size << "bytes runs past its container of" << length
                       << "bytes";
            return;
        }
        storeSubBlock(sub, size);
        pos += size;
    }
}

void CPrivodSimulator::storeSubBlock(const unsigned char *sub, int size)
{
    CPrivodCmd entry;
    // Puts back the address and length bytes that a container leaves out, so the entry has the
    // same offsets as a block received in its own frame.
    entry.bytes[0] = LinkDeviceAddress;
    entry.bytes[1] = static_cast<unsigned char>(size);
    std::memcpy(entry.bytes + 2, sub, size_t(size));
    bufferCount += size - 1;
    program.append(entry);
    ++receivedCount;
    if (entry.number() != receivedCount)
        qWarning() << "Block: Invalid cadr number" << entry.number() << " need" << receivedCount;
}

void CPrivodSimulator::SendCmdData()
{
    unsigned char record[AckLength + 1];
    record[0] = LinkDeviceAddress;
    record[1] = 'C';
    // The record has room for 16 bits, so a fill above 65535 is reported modulo 65536.
    const quint16 fill = quint16(bufferCount);
    std::memcpy(record + 2, &fill, 2);
    std::memcpy(record + 4, &receivedCount, 4);
    std::memcpy(record + 8, &currentNumber, 4);
    queueAnswer(record, AckLength + 1);
    // Drops a status still waiting, so that ReceiveDatagram does not answer the same command
    // twice.
    statusAxes = 0;
}

void CPrivodSimulator::sendShortAnswer()
{
    const unsigned char address = LinkDeviceAddress;
    const unsigned char answer[2] = {static_cast<unsigned char>(LinkHeader | sindrome[address]),
                                     address};
    // Goes around queueAnswer: this answer has no number byte and does not advance answerSequence.
    answerQueue.SendX(answer, 2, 0);
}

void CPrivodSimulator::queueAnswer(unsigned char *record, int n)
{
    // A board numbers its answers: the link counts a number that is not one more than the
    // last as a packet lost.
    record[n - 1] = answerSequence++;
    answerQueue.SendCRC(record, n);
}

void CPrivodSimulator::queueStatus()
{
    // 15 header bytes, 4 per axis and the number byte: 48 bytes for 8 axes. Clearing statusAxes
    // afterwards keeps the same status from being queued again.
    queueAnswer(smove, 15 + 4 * statusAxes + 1);
    statusAxes = 0;
}

void CPrivodSimulator::queueAlarm()
{
    unsigned char alarm[3] = {LinkDeviceAddress, 0x05, 0};
    queueAnswer(alarm, 3);
}

// Builds the status record in smove without queueing it, and carries out a start that was
// accepted. The state byte is chosen before the mode changes, so the record that completes a start
// still shows the accepted state.
void CPrivodSimulator::FillCoord()
{
    static const unsigned char stateOfMode[] = {0, 3, 3, 3, 109, 0, 2};
    smove[0] = LinkDeviceAddress;
    smove[1] = '6';
    const quint16 fill = quint16(bufferCount);
    std::memcpy(smove + 2, &fill, 2);
    std::memcpy(smove + 4, &receivedCount, 4);
    std::memcpy(smove + 8, &currentNumber, 4);
    if (mode == ModeRunning && holding)
        smove[12] = StatePaused;
    else if (mode == ModeRunning)
        smove[12] = currentBlock->type();
    else if (mode >= ModeStopEmpty && mode <= ModeStartAccepted)
        smove[12] = stateOfMode[mode];
    else
        smove[12] = 0; // a mode set from outside that the simulator does not know
    smove[13] = tickCount;
    smove[14] = 0xFF;
    unsigned positions[Axes];
    model->GetAllCoord(positions);
    std::memcpy(smove + 15, positions, sizeof positions);
    statusAxes = Axes;

    // The part below runs once per start, because it ends in ModeRunning.
    if (mode != ModeStartAccepted)
        return;
    qWarning() << "Simulator: CMD_RDY";
    if (program.isEmpty()) {
        qWarning() << "current_pcmd==0!!!!!";
        currentBlock = &alarm_cwait;
        currentNumber = 1;
    } else {
        makeFirstCurrent();
    }
    mode = ModeRunning;
    if (fileMode) {
        closeProgramFile(nullptr);
        programFile.reset(new QFile(QString::fromLatin1(programFileName)));
        if (programFile->open(QIODevice::WriteOnly)) {
            qWarning() << "Open PrgFile..."
                       << "OK!";
        } else {
            qWarning() << "Open PrgFile..."
                       << "Error" << programFile->errorString();
            // A file that fails to open leaves the pointer empty, and the program runs all the
            // same.
            programFile.reset();
        }
    }
}

// Resets the counters and the model but keeps the program list; the stop command and the
// constructor call ProgramClear right after it.
void CPrivodSimulator::Stop()
{
    qWarning() << "Simulator::Stop()";
    holding = false;
    toolChangePending = false;
    bufferCount = 0;
    currentNumber = 0;
    receivedCount = 0;
    if (mode != ModeReset && mode != ModeStopped)
        mode = ModeStopped;
    model->Reset();
}

void CPrivodSimulator::ProgramClear()
{
    program.clear();
    // A block dropped while it ran was loaded into the model: the first motion block of the
    // next program must be loaded afresh, or it runs on the dropped block's deltas.
    blockStart = true;
    // The current block may have been one of the entries just removed, so the pointer goes back to
    // the simulator's own wait block.
    currentBlock = &alarm_cwait;
    tickCount = 0;
    currentNumber = 0;
    receivedCount = 0;
}

void CPrivodSimulator::SetPosition(const unsigned char *payload)
{
    // Two signed 24-bit positions, at payload bytes 1 to 3 and 4 to 6; the other axes are not
    // touched.
    model->SetCoordByIndex(0, int24At(payload + 1));
    model->SetCoordByIndex(1, int24At(payload + 4));
    mode = ModeStopped;
}

void CPrivodSimulator::SetReportedPosition(int n, qint32 steps)
{
    if (n < 0 || n >= Axes)
        return;
    // A reported position excludes the offsets, so they are added back for the model: 1000 steps
    // with a tool offset of 50 and a system offset of 200 set 1250. The sum is formed in 64 bits.
    const qint64 offsets = qint64(model->toolOffset(n)) +
                           model->coordSystem(model->currentSystem()).Get(quint8(n));
    model->SetCoordByIndex(n, int(qint64(steps) + offsets));
}

void CPrivodSimulator::SetMaskPosition(const unsigned char *payload)
{
    const unsigned char mask = payload[1];
    for (int n = 0; n < Axes; ++n) {
        if (mask & (1u << n))
            model->SetCoordByIndex(n, int32At(payload + 2 + 4 * n));
    }
    mode = ModeStopped;
}

void CPrivodSimulator::ResetMaskPosition(const unsigned char *payload)
{
    const unsigned char mask = payload[3];
    for (int n = 0; n < Axes; ++n) {
        if (mask & (1u << n))
            model->SetCoordByIndex(n, 0);
    }
    mode = ModeStopped;
}

void CPrivodSimulator::SetManualMoving(const unsigned char *payload)
{
    const unsigned char mask = payload[1];
    const unsigned char *p = payload + 2;
    for (int n = 0; n < Axes; ++n) {
        if (!(mask & (1u << n)))
            continue;
        manualSpeed[n] = int32At(p);
        manualAccel[n] = quint32(int32At(p + 4));
        // Here the data is packed, unlike in SetMaskPosition: the pointer advances only for set
        // bits, so mask 5 has axis 0 at payload bytes 2 to 9 and axis 2 at 10 to 17. Axes outside
        // the mask keep their earlier speed.
        p += 8;
    }
    // The refresh of a jog held against a limit does not start it again.
    holdAtSoftLimits();
    // Must follow the limit check, because it derives manualActive from the speeds that are left.
    checkManualMoving();
}

void CPrivodSimulator::OldSetManualMoving(const unsigned char *payload)
{
    const qint16 x = qint16(payload[1] | payload[2] << 8);
    const qint16 y = qint16(payload[3] | payload[4] << 8);
    const quint32 change = quint32(int32At(payload + 5));
    // This form names just two axes, so the speeds of all others are cleared first; both axes
    // share one acceleration word.
    for (int n = 0; n < Axes; ++n) {
        manualSpeed[n] = 0;
        manualAccel[n] = 0;
    }
    manualSpeed[0] = x;
    manualSpeed[1] = y;
    manualAccel[0] = change;
    manualAccel[1] = change;
    checkManualMoving();
}

void CPrivodSimulator::checkManualMoving()
{
    model->ClearCurrentDeltas();
    manualActive = false;
    for (qint32 speed : manualSpeed)
        manualActive = manualActive || speed != 0;
    // Repeated jog commands stop here; only the first one, on entering manual mode, resets the
    // block counters.
    if (mode == ModeManual)
        return;
    mode = ModeManual;
    currentNumber = 0;
    receivedCount = 0;
    bufferCount = 0;
    model->ClearCurrentDeltas();
}

void CPrivodSimulator::ResetProcessFlag()
{
    blockStart = true;
}

void CPrivodSimulator::SetProcessingTime(int ms)
{
    tickTimer.setInterval(ms);
}

void CPrivodSimulator::SetFileMode(int m)
{
    // Read when a program starts, so a change during a run takes effect at the next start.
    fileMode = m;
}

void CPrivodSimulator::SetPrgFileName(const char *name)
{
    const size_t length = name ? strnlen(name, NameSize) : 0;
    // The longest accepted name has NameSize - 1 characters, which leaves a zero at the end of the
    // cleared array. A null, empty or longer name selects the default.
    if (length < 1 || length >= size_t(NameSize)) {
        qWarning() << "Invalid PrgFileName. Default name used";
        std::memset(programFileName, 0, sizeof programFileName);
        std::memcpy(programFileName, DefaultFileName, sizeof DefaultFileName);
        return;
    }
    std::memset(programFileName, 0, sizeof programFileName);
    std::memcpy(programFileName, name, length);
}

void CPrivodSimulator::SetPrivodMode(Mode_t m)
{
    mode = m;
}

void CPrivodSimulator::closeProgramFile(const char *why)
{
    // Makes the call harmless when no file is open; the reason is then not logged either.
    if (!programFile)
        return;
    if (why)
        qWarning() << why;
    programFile->close();
    programFile.reset();
}

void CPrivodSimulator::slotSendData()
{
    // The step comes first so that the status carries the positions after this tick. Answers
    // queued by commands since the last tick leave here as well, ahead of this status.
    PrivodStep();
    FillCoord();
    queueStatus();
    while (cmd_struct *entry = answerQueue.takeFirst(cmd_struct::FrameSize)) {
        if (socket && senderPort != 0)
            socket->writeDatagram(reinterpret_cast<const char *>(entry->frame), entry->size,
                                  senderAddress, senderPort);
        // Entries taken from the queue belong to this loop and are freed even when there is no
        // sender to write to, so the queue cannot pile up.
        delete entry;
    }
}
