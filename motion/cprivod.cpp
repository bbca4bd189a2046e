/*
 * Streams the compiled blocks of ProgramList to the motion board and follows the board's replies.
 * GoProgram resets the counters and clears the board's program; after that the packets reaching
 * Dispatcher drive the work. Check_RCmdWCmd takes over the free room and the received and executed
 * block numbers, and SendNextCadr sends the next burst once everything sent has been received.
 * SendCommand puts a copy of each block in resendQueue, from which SendLastSended repeats what the
 * board has not confirmed. A stop and an alarm both end in NewState, with the counters reset and
 * the state idle.
 */
#include <motion/cprivod.h>

#include <core/debuglog.h>
#include <core/zelcncbase.h>
#include <motion/boardpacket.h>
#include <motion/ccommon_master.h>
#include <motion/cmd2core_t.h>
#include <motion/cmoving.h>
#include <motion/cprogramlist.h>
#include <motion/ctfifo.h>
#include <motion/motionshared.h>
#include <motion/work_mode_t.h>

#include <QDebug>
#include <QMetaObject>
#include <QMutexLocker>
#include <QThread>
#include <cstring>

// Held while blocks are sent or repeated. This mutex cannot be locked twice by one thread, so
// SendNextCadr, which takes it, must be called without it, while SendLastSended leaves the locking
// to its caller.
QMutex PrivodLock;
std::atomic<qint32> sendn{0};

// The window the board has before the core object sends its link configuration.
static const int DefaultWindow = 2048;

CPrivod::CPrivod(CCommon_Master *master, QObject *parent) : CDevice(master, parent)
{
    resendQueue.clear();
    // Each pass of SendNextCadr that holds blocks back starts it again.
    sendTimer.setSingleShot(true);
    connect(&sendTimer, &QTimer::timeout, this, &CPrivod::SendNextCadr);
    ProgramList.clearAll(true);
    sendn = 0;
}

CPrivod::~CPrivod()
{
    sendTimer.stop();
    commandTimer.stop();
    ProgramList.clearAll(true);
}

int CPrivod::windowSize()
{
    const quint32 w = WorkMode.bufferSize;
    // The free-space arithmetic takes the fill modulo the window with a mask.
    if (w == 0 || (w & (w - 1)) != 0 || w > 0x40000000u) {
        // Said once per configured value, not for every packet.
        static std::atomic<quint32> warned{1}; // 1 is a window, never warned about
        if (warned.exchange(w) != w)
            qWarning() << "CPrivod: buffer size" << w << "is not a power of two; using"
                       << DefaultWindow;
        return DefaultWindow;
    }
    return int(w);
}

// May be called from another thread: the start is then queued to the thread this object lives on
// and has not happened yet when the call returns.
void CPrivod::GoProgram()
{
    ++m_goProgramCalls;
    if (QThread::currentThread() != thread()) {
        QMetaObject::invokeMethod(
            this, [this] { startProgram(); }, Qt::QueuedConnection);
        return;
    }
    startProgram();
}

void CPrivod::startProgram()
{
    if (started) {
        qDebug() << "GoProgram: started? return";
        return;
    }
    QMutexLocker lock(&PrivodLock);
    // With readCmd at -1 and lastSent at 0, SendNextCadr sends no new block until the board
    // reports a received number of 0 or more. Blocks then count from 1.
    readCmd = workCmd = -1;
    lastSent = 0;
    workCmdSeen = 0;
    sendn = 0;
    resendQueue.clear();
    DirectCmd(CmdClearProgram);
    privodState = StateLoaded;
}

void CPrivod::SendNextCadr()
{
    QMutexLocker lock(&PrivodLock);
    // Sent blocks are still unconfirmed, so nothing new goes out and the pass only counts towards
    // a resend. With a threshold of 10, the eleventh such pass in a row repeats the copies.
    if (readCmd < lastSent) {
        ++resendTicks;
        if (resendTicks > resendThreshold && !ProgramList.isEmpty()) {
            qDebug() << "Received_Cadr_Number " << readCmd << "<" << lastSent << "not_ack >"
                     << resendThreshold << "resend LastSended";
            // No block received yet (-1) resends from the first one.
            SendLastSended(unsigned(qMax(readCmd, 0)));
            resendTicks = 0;
        }
        return;
    }
    sendTimer.stop();
    // While the compiler runs, the last holdBack steps stay unsent so that a pre-off block can
    // still be inserted in front of them.
    if (ProgramList.compiling &&
        qint64(ProgramList.bufferedSteps()) <= qint64(ProgramList.holdBack.load())) {
        sendTimer.start(RetryMs);
        return;
    }
    resendTicks = 0;
    if (ProgramList.isEmpty()) {
        qDebug() << "SendNextCadr:  NoProgram!";
        return;
    }
    int threshold = FirstBlockRoom;
    for (;;) {
        unsigned char *buf = nullptr;
        if (!ProgramList.GetSendCadrBuffer(lastSent + 1, &buf) || !buf) {
            // No further block is available. A loaded program is started with what was sent; for a
            // running one this means the end only when the compiler has finished too.
            if (privodState == StateLoaded) {
                StartMoving();
            } else if ((privodState == StateRunning || privodState == StateAllSent) &&
                       !ProgramList.compiling) {
                if (WorkMode.endOfProgramCmd)
                    DirectCmd(CmdEndOfProgram);
                privodState = StateAllSent;
            }
            return;
        }
        const int count = buf[1];
        const int len = count - 2;
        if (count == 0) {
            qDebug() << "Error: zero-size command!";
            Debug_buffer(buf, 16, "buff");
        }
        // The block stays unsent and lastSent unchanged, so a later pass asks for the same number
        // again.
        if (freeBytes <= threshold || len >= freeBytes)
            break;
        // A block without a length goes to the link to be refused there and takes no room.
        freeBytes -= qMax(len, 0);
        SendCommand(buf, len);
        ++lastSent;
        threshold = NextBlockRoom;
    }
    if (privodState == StateLoaded)
        StartMoving();
}

void CPrivod::StartMoving()
{
    if (ProgramList.isEmpty())
        qDebug() << "ProgramList.isEmpty??";
    privodState = StateRunning;
    DirectCmd(CmdStartMotion);
    // Sequence error numbers of an earlier run must not hide those of this one, whose blocks count
    // from 1 again.
    lastSeqErrorBlock = 0;
}

void CPrivod::SendCommand(unsigned char *buf, int len)
{
    sendn = int32At(buf + 3);
    const qint32 number = sendn;
    unsigned char glue[SendBufferSize + 4] = {};
    const unsigned char code = buf[2];
    // Lines with a technology code and G-technology blocks travel in a glue container of one
    // sub-block: the container code, the count 1, then the block from its type byte on.
    if ((code == 42 || code == 43 || code == 103) && len > 0) {
        // A container the count byte cannot give is left at count 0 for the link to refuse.
        if (len + 4 > 0xFF)
            qWarning() << "CPrivod: block" << number << "too long for a glue container";
        else
            glue[1] = static_cast<unsigned char>(len + 4);
        // A block with count 30 has len 28 and travels in a container with count 32: its 28 bytes
        // from the code on follow the four bytes at the container's start.
        glue[2] = GlueCode;
        glue[3] = 1;
        std::memcpy(glue + 4, buf + 2, size_t(len));
        buf = glue;
    }
    // The copy holds the count byte, the payload and the free byte the link's Send writes.
    const int copyBytes = qMax(int(buf[1]), 2) + 1;
    // The copy is taken before sending, so it does not depend on what the link writes into buf.
    // Its tag is the number read before the wrapping, as byte 3 of a container holds the sub-block
    // count.
    resendQueue.SendX(buf, copyBytes, number);
    SendUDP(buf);
}

void CPrivod::CorrectLastSended(unsigned n)
{
    resendQueue.removeTagsUpTo(qint64(n));
}

// Drops the copies confirmed up to n, repeats the remaining ones in one go and returns the last
// number, or 0 when none are left.
unsigned CPrivod::SendLastSended(unsigned n)
{
    CorrectLastSended(n);
    qint32 last = 0;
    const QList<QByteArray> copies = resendQueue.copies(&last);
    if (copies.isEmpty()) {
        qDebug() << "LastSended number not found. Ignore send";
        return 0;
    }
    for (const QByteArray &copy : copies) {
        unsigned char buf[cmd_struct::FrameSize + 1] = {};
        std::memcpy(buf, copy.constData(), size_t(copy.size()));
        SendUDP(buf);
        if (zelcnc)
            zelcnc->countResentBlock();
    }
    return unsigned(last);
}

void CPrivod::Check_RCmdWCmd(int fill, unsigned work, unsigned read)
{
    const int w = windowSize();
    // With a window of 2048 and a fill of 100, 1948 bytes are free.
    freeBytes = w - (fill & (w - 1));
    // Collects the bits of the numbers seen, so it stays nonzero even if a later packet reports 0
    // again.
    workCmdSeen |= work;
    workCmd = qint32(work);
    readCmd = qint32(read);
    if (qint32(work) == prevWorkCmd && qint32(read) == prevReadCmd)
        return;
    prevWorkCmd = qint32(work);
    if (!ProgramList.isEmpty()) {
        // -1 is reported when the block is not found in the list; with an empty list the last
        // known position is repeated.
        progressNumNC = progressSrcLine = -1;
        if (ProgramList.FindMasterCadrInProgram(int(work), &progressNumNC, &progressSrcLine))
            ProgramList.RemoveTo(work);
    }
    FromCore.append(cmd2core_t::newProgress(progressNumNC, progressSrcLine, read == 0), false);
    const bool status = lastPacketType == '6' || lastPacketType == '9';
    // Status packets stop here, as StateSwitch does the sending for them right after; an
    // acknowledgement goes on only with a new received number. prevReadCmd is updated after this
    // comparison because the old value is needed in it.
    if (status || qint32(read) == prevReadCmd) {
        prevReadCmd = qint32(read);
        return;
    }
    prevReadCmd = qint32(read);
    CorrectLastSended(read);
    if (read == 0) {
        // The board has dropped the program.
        SetStop(0);
        return;
    }
    if (!started && workCmdSeen != 0) {
        if (ProgramList.isEmpty())
            return;
        started = true;
        if (Moving)
            Moving->ControllerStarted();
    }
    if (!ProgramList.isEmpty()) {
        resendTicks = 0;
        SendNextCadr();
    }
}

void CPrivod::Dispatcher(unsigned char *packet, unsigned int count)
{
    if (!packet || count == 0)
        return;
    FromCore.append(cmd2core_t::newBoardPacket(packet, int(count)), false);
    if (count <= unsigned(BoardPacket::Trailer + BoardPacket::TypeByte)) {
        qWarning() << "CPrivod: a packet of" << count << "bytes holds no type";
        return;
    }
    lastPacketType = packet[BoardPacket::TypeByte];
    QString error;
    switch (lastPacketType) {
    case '6':
    case '9': {
        board_status_t s{};
        if (!BoardPacket::readStatus(packet, int(count), s, &error)) {
            qWarning() << "CPrivod:" << error;
            return;
        }
        // Has to come before StateSwitch, whose sending relies on the free room and the received
        // number taken here.
        Check_RCmdWCmd(s.fill, unsigned(s.workCmd), unsigned(s.readCmd));
        StateSwitch(packet);
        break;
    }
    case 'C': {
        board_ack_t a{};
        if (!BoardPacket::readAcknowledge(packet, int(count), a, &error)) {
            qWarning() << "CPrivod:" << error;
            return;
        }
        Check_RCmdWCmd(a.fill, unsigned(a.workCmd), unsigned(a.readCmd));
        break;
    }
    case 'T': {
        board_alarm_t t{};
        if (!BoardPacket::readAlarm(packet, int(count), t, &error)) {
            qWarning() << "CPrivod:" << error;
            return;
        }
        switch (t.letter) {
        case 'N': {
            // While the run stops, the board's sequence complaints are about a program that is
            // going anyway.
            const int run = zelcnc ? zelcnc->workStatus() : 0;
            if (run >= 3 && run <= 5)
                break;
            const quint32 block = quint32(t.value);
            if (ProgramList.isEmpty()) {
                qDebug() << "Program empty. Ignore privod seq error at" << block;
            } else if (privodState > StateIdle && lastSeqErrorBlock < block) {
                qDebug() << "Privod seq error at" << block << "(RCmd) resend last block";
                QMutexLocker lock(&PrivodLock);
                // If the last copy repeated is block 12, 12 is stored, and further complaints
                // about blocks up to 12 do not cause another resend.
                lastSeqErrorBlock = SendLastSended(block);
            }
            break;
        }
        case 'S':
            break;
        case 'C':
            qDebug().noquote() << "Privod doesn't know about code 0x" +
                                      QString::number(t.value & 0xFF, 16);
            NewState(StateAlarm);
            break;
        default:
            qDebug().noquote() << "Unknown privod alarm" << QString::number(quint8(t.letter), 16);
            NewState(StateAlarm);
            break;
        }
        break;
    }
    default:
        // The core object decodes the other packets from the board record.
        break;
    }
}

void CPrivod::StateSwitch(const unsigned char *packet)
{
    switch (privodState) {
    case StateLoaded:
    case StateRunning:
    case StateAllSent:
        CheckMovingProgram(packet);
        break;
    case StateIdle:
        CheckMovingNoProgram(packet);
        break;
    default:
        break;
    }
}

// Status packets during a run lead here, and so pace both new bursts and the resend count in
// SendNextCadr.
void CPrivod::CheckMovingProgram(const unsigned char *packet)
{
    const int code = packet[BoardPacket::StateByte];
    if (code == 5 || code == 8) {
        qDebug() << "CMD_ALARM last rcmd=" << readCmd << "last wcmd=" << workCmd;
        NewState(StateAlarm);
        return;
    }
    if (!ProgramList.isEmpty())
        SendNextCadr();
}

void CPrivod::CheckMovingNoProgram(const unsigned char *packet)
{
    const int code = packet[BoardPacket::StateByte];
    switch (code) {
    case 1:
    case 3:
    case 10:
    case 18:
    case 19:
    case 22:
    case 23:
    case 28:
    case 41:
    case 50:
    case 51:
    case 103:
    case 109:
    case 116:
        break;
    case 5:
        qDebug() << "CMD_ALARM";
        NewState(StateIdle);
        break;
    case 2:
        qDebug() << "CMD_RDY received";
        commandTimer.stop();
        if (ProgramList.isEmpty())
            qDebug() << "CMD_RDY ignored";
        else
            NewState(StateRunning);
        break;
    default:
        qDebug() << "Privod code" << code;
        break;
    }
}

void CPrivod::resetNumbers()
{
    sendn = 0;
    readCmd = workCmd = -1;
    started = false;
    lastSent = 0;
    workCmdSeen = 0;
}

void CPrivod::NewState(int s)
{
    if (privodState == StateIdle)
        started = false;
    // Handled before the comparison with the current state, so asking for idle while idle still
    // resets the counters.
    if (s == StateIdle) {
        commandTimer.stop();
        resetNumbers();
        if (Moving && Moving->coreState != CMoving::StateIdle)
            Moving->PrivodOff();
        privodState = StateIdle;
        return;
    }
    if (s == privodState)
        return;
    privodState = s;
    // StateAlarm is only passed through: ProcessStop is called while it is set, then the state
    // falls back to idle, from which GoProgram can start again.
    if (s == StateAlarm) {
        qDebug() << "PrivodAlarmStop";
        resetNumbers();
        resendQueue.clear();
        if (Moving)
            Moving->ProcessStop(ProcessStopAlarm);
        privodState = StateIdle;
    }
}

// The compiler is told to abort as well, since it may still be adding blocks. The reason has no
// effect.
void CPrivod::SetStop(int reason)
{
    Q_UNUSED(reason);
    ToCompiler.append(cmd2core_t::create(C_abort), true);
    workCmdSeen = 0;
    NewState(StateIdle);
}

// Shortens the wait after the link returns: counted from here, the third waiting pass of
// SendNextCadr resends.
void CPrivod::CarrierRestrored()
{
    resendTicks = resendThreshold - 2;
}

void CPrivod::DeviceUpEvent()
{
    if (Moving)
        Moving->DeviceUpEvent();
}

void CPrivod::DeviceDownEventReal()
{
    if (Moving)
        Moving->DeviceDownEventReal();
}

// Ends the run without the alarm path: the coordinator hears of it through PrivodOff, unless it is
// idle already.
void CPrivod::ProcessTimeout()
{
    qDebug() << "ProcessTimeout";
    commandTimer.stop();
    NewState(StateIdle);
}
