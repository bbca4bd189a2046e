// The plasma power-supply link: the queue and its framed commands, the sends and repeats on
// the core object's tick, the assembly of received frames and the replies they carry.
#include <process/khyperthermcom.h>

#include <core/numeric.h>
#include <machine/ccutprocessdata.h>
#include <machine/zelcnc.h>

#include <QDebug>

// What the replies write on the core object.
static const int GVarStatusCode = 7469;
static const int GVarErrorCode = 7468;
static const int GVarPlasmaAmps = 7481;
static const int SVarVersion = 7471;

// Both calls only queue their frames, ">00494<" and then ">00090<"; nothing reaches the transport
// until hprCheck runs.
KHyperthermCom::KHyperthermCom(ZelCNC *core, QObject *parent) : QObject(parent), m_core(core)
{
    remote();
    hello();
}

KHyperthermCom::~KHyperthermCom() = default;

QString KHyperthermCom::addCRC(const QString &text)
{
    // For "058130" the character codes add up to 305, 305 % 256 is 49, and the frame becomes
    // ">05813031<".
    unsigned sum = 0;
    for (const QChar c : text) {
        const ushort u = c.unicode();
        if (u != ' ' && u <= 255)
            sum += u;
    }
    return QLatin1Char('>') + text + QString::asprintf("%02X<", sum % 256);
}

int KHyperthermCom::gasCode(const QString &gas)
{
    if (gas == QLatin1String("O2"))
        return 1;
    if (gas == QLatin1String("N2"))
        return 6;
    if (gas == QLatin1String("Air"))
        return 5;
    if (gas == QLatin1String("F5"))
        return 8;
    return gas.contains(QLatin1String("H35")) ? 3 : 0;
}

QList<int> KHyperthermCom::cutProcessNumbers(const CCutprocessData &record, int current)
{
    auto rounded = [](const QString &text) {
        double x = 0;
        return readFiniteNumber(text, x) ? iround(x) : 0;
    };
    // An empty corner reduction is the record's default, 100; other texts that are no whole
    // number give 0.
    int corner = record.cornerReduction.trimmed().isEmpty() ? 100 : 0;
    readDecimalInt(record.cornerReduction, corner);
    const QStringList gases = record.plasmaShieldGases.split(QLatin1Char('/'));
    // The parts are compared untrimmed: "O2/Air" gives 1 and 5, "O2 /Air" gives 0 and 5, and a
    // lone "Air" gives 0 for both.
    const bool pair = gases.size() == 2;
    // sendCutprocess writes these entries out in list order, so their order is part of the
    // command's format.
    return {current,
            corner,
            pair ? gasCode(gases.at(0)) : 0,
            pair ? gasCode(gases.at(1)) : 0,
            rounded(record.autoCutflowPlasma),
            rounded(record.autoPreflowPlasma),
            rounded(record.autoCutflowShield),
            rounded(record.autoPreflowShield)};
}

int KHyperthermCom::processCurrent() const
{
    return m_core ? m_core->getIVariable(GVarProcessCurrent) : 0;
}

void KHyperthermCom::queueCommand(int code, const QString &text)
{
    // The queue owns the command until hprCheck moves it into m_lastSent. Duplicates are kept, and
    // nothing here limits the length.
    auto command = std::make_unique<ht_command_t>();
    command->code = code;
    command->text = text;
    m_queue.push_back(std::move(command));
}

void KHyperthermCom::queueFramed(int code, const QString &commandText)
{
    queueCommand(code, addCRC(commandText));
}

void KHyperthermCom::setSimpleCommand(int n)
{
    // The width of three is a minimum, so n must stay within 0 to 999 to give the three digits
    // that parseMessage expects of a frame.
    queueFramed(n, QString::asprintf("%03d", n));
}

void KHyperthermCom::hello()
{
    setSimpleCommand(Hello);
}

void KHyperthermCom::getVersion()
{
    setSimpleCommand(Version);
}

void KHyperthermCom::getFirmwareVersion()
{
    setSimpleCommand(Version);
}

void KHyperthermCom::getStatusCode()
{
    setSimpleCommand(StatusCode);
}

void KHyperthermCom::getErrorCode()
{
    setSimpleCommand(ErrorCode);
}

void KHyperthermCom::remote()
{
    setSimpleCommand(Remote);
}

void KHyperthermCom::readPlasmaAmps()
{
    setSimpleCommand(ReadAmps);
}

void KHyperthermCom::setPlasmaAmps()
{
    // The current is read when the command is queued, not when it is sent; a later change of the
    // variable needs another call.
    const int current = processCurrent();
    const QString frame = addCRC(QString::asprintf("%03d%d", int(SetAmps), current));
    qDebug().noquote() << "HT:SET-CURRENT:" << current << frame;
    queueCommand(SetAmps, frame);
}

void KHyperthermCom::sendProcessCurrent()
{
    setPlasmaAmps();
}

void KHyperthermCom::setAllParameters()
{
    // The blank goes into the frame but not into the checksum, so a current of 130 gives ">058130
    // 31<", with the same "31" as setPlasmaAmps.
    queueFramed(SetAmps, QString::asprintf("%03d%d ", int(SetAmps), processCurrent()));
}

void KHyperthermCom::testPreflowGasesOn()
{
    setSimpleCommand(PreflowOn);
}

void KHyperthermCom::testPreflowGasesOff()
{
    setSimpleCommand(PreflowOff);
}

void KHyperthermCom::testCutflowGasesOn()
{
    setSimpleCommand(CutflowOn);
}

void KHyperthermCom::testCutflowGasesOff()
{
    setSimpleCommand(CutflowOff);
}

void KHyperthermCom::hprReset()
{
    setSimpleCommand(Reset);
}

void KHyperthermCom::getControlVoltage()
{
    setSimpleCommand(ControlVoltage);
}

void KHyperthermCom::getPSInfo()
{
    setSimpleCommand(PSInfo);
}

void KHyperthermCom::wake(int id)
{
    // An id outside 1 to 3 is sent as 0: wake(2) gives the text "0852", wake(7) gives "0850".
    queueFramed(Wake, QString::asprintf("%03d%d", int(Wake), id >= 1 && id <= 3 ? id : 0));
}

void KHyperthermCom::sleep()
{
    setSimpleCommand(Sleep);
}

void KHyperthermCom::getCornerCurrent()
{
    setSimpleCommand(CornerCurrent);
}

void KHyperthermCom::getInletGases()
{
    setSimpleCommand(InletGases);
}

void KHyperthermCom::getControlData()
{
    setSimpleCommand(ControlData);
}

void KHyperthermCom::getTimerCounter()
{
    setSimpleCommand(TimerCounter);
}

void KHyperthermCom::getLastErrorCodes()
{
    setSimpleCommand(LastErrorCodes);
}

// The code stored with the entry plays no part in sending, as hprCheck transmits only the text.
// The caller must supply brackets and checksum itself, for instance through addCRC.
void KHyperthermCom::custom(const QString &text)
{
    // Queued as given: the controller's road refuses a text beyond its 117 characters, the
    // PC's port takes it whole.
    queueCommand(Wake, text);
}

void KHyperthermCom::getGasPressures()
{
    // These are two separate commands, so they leave on different ticks and their replies are
    // stored separately.
    setSimpleCommand(GasPressures);
    setSimpleCommand(GasFlows);
}

void KHyperthermCom::sendPumpControl(int p)
{
    qWarning() << "::sendPumpControl(int p)" << p;
}

void KHyperthermCom::sendCutprocess(const CCutprocessData &record)
{
    // Each number is followed by a blank, the last one too. A current of 130, an empty corner
    // reduction and "O2/Air" start the text with "095130 100 1 5 ".
    QString text = QString::asprintf("%03d", int(CutProcess));
    for (int n : cutProcessNumbers(record, processCurrent()))
        text += QString::number(n) + QLatin1Char(' ');
    queueFramed(CutProcess, text);
}

// This leaves m_lastSent and the reply counter alone, so such a frame is not repeated by hprCheck
// and does not by itself lead to noReply.
void KHyperthermCom::sendCommand(const ht_command_t &command)
{
    transmit(command.text);
}

void KHyperthermCom::transmit(const QString &text)
{
    if (m_core)
        m_core->send2Message(MessageCode, text);
}

void KHyperthermCom::transmitAwaitingReply(const QString &text)
{
    // The count starts only when no frame is waiting. Repeats and further sends do not restart it,
    // so it measures the silence since the oldest unanswered frame.
    if (m_ticksWithoutReply < 0)
        m_ticksWithoutReply = 0;
    transmit(text);
}

QStringList KHyperthermCom::queuedTexts() const
{
    QStringList texts;
    for (const std::unique_ptr<ht_command_t> &command : m_queue)
        texts << command->text;
    return texts;
}

// Only commands still queued are lost; m_lastSent stays, and so does a wait for its reply.
void KHyperthermCom::flushQueue()
{
    m_queue.clear();
}

void KHyperthermCom::appendLog(const QString &line)
{
    m_replyLog.append(line);
    if (m_replyLog.size() <= ReplyLogLimit)
        return;
    // Nobody has taken the lines for a while (neither power-supply page shown): the oldest go.
    m_replyLog.removeFirst();
    // The flag limits the debug line to one for each time the log fills up; takeReplyLine rearms
    // it once the log is below its limit.
    if (!m_logDropping) {
        m_logDropping = true;
        qDebug() << "KHyperthermCom: reply log full," << ReplyLogLimit
                 << "lines kept, the oldest dropped";
    }
}

void KHyperthermCom::appendErrorCode(int code)
{
    // A supply that reports a changing code on every poll would grow the list for ever.
    m_errorCodes.append(code);
    if (m_errorCodes.size() > ErrorCodeLimit)
        m_errorCodes.removeFirst();
}

bool KHyperthermCom::takeReplyLine(QString &line)
{
    if (m_replyLog.isEmpty())
        return false;
    line = m_replyLog.takeFirst();
    if (m_replyLog.size() < ReplyLogLimit)
        m_logDropping = false;
    return true;
}

void KHyperthermCom::hprCheck()
{
    // Counting comes before any send, so a frame sent on this tick ends it with 0. Without a reply
    // the count is 6 on the sixth tick after, when noReply turns true.
    if (m_ticksWithoutReply >= 0)
        ++m_ticksWithoutReply;
    if (m_waitingReply == 1) {
        // The resend setting was switched off during a wait: the wait ends, this tick sends
        // nothing, and the next one takes a new command.
        if (!m_resendIfNoReply) {
            m_waitingReply = 0;
            m_ticksLeft = TicksPerSend;
            return;
        }
        // The count starts at 5 and reaches 0 on the fifth tick after a send, which is when the
        // repeat goes out.
        if (--m_ticksLeft > 0)
            return;
        // The first send counts as one of the eight, so there are seven repeats, on ticks 5 to 35
        // after it. On tick 40 the count reaches 0 and the command is abandoned.
        if (--m_sendsLeft <= 0) {
            // Given up: the next tick sends the next command.
            m_sendsLeft = Sends;
            m_ticksLeft = TicksPerSend;
            m_waitingReply = 0;
            return;
        }
        if (m_lastSent) {
            appendLog(QStringLiteral("repeat to HT:\t") + m_lastSent->text);
            transmitAwaitingReply(m_lastSent->text);
        }
        m_ticksLeft = TicksPerSend;
        return;
    }
    // Reloaded on every tick outside a wait, so the first repeat of a new command comes after the
    // full interval.
    m_ticksLeft = TicksPerSend;
    if (m_queue.empty())
        return;
    m_sendsLeft = Sends;
    // The assignment destroys the previously sent command, so a pointer obtained from lastSent()
    // must not be kept across ticks. The emptied front entry has to be popped right after.
    m_lastSent = std::move(m_queue.front());
    m_queue.pop_front();
    transmitAwaitingReply(m_lastSent->text);
    if (m_queue.size() > size_t(QueueWarning))
        qDebug().noquote() << "TO HPR:" << m_lastSent->text << "of:" << m_queue.size();
    // With the setting off no wait begins, and the queue drains at one command a tick whether or
    // not replies arrive.
    if (m_resendIfNoReply)
        m_waitingReply = 1;
}

void KHyperthermCom::messageHandler(char *text)
{
    if (!text || qstrlen(text) >= uint(ChunkLimit))
        return;
    // m_pendingInput is empty between calls. A frame split over several chunks is carried on in
    // m_frameBuffer, and scanCharacter must not alter m_pendingInput while the loop runs over it.
    m_pendingInput += QString::fromUtf8(text);
    for (const QChar c : qAsConst(m_pendingInput))
        scanCharacter(c);
    m_pendingInput.clear();
}

void KHyperthermCom::scanCharacter(QChar c)
{
    // A ">" restarts assembly even inside an unfinished frame: from ">004>00090<" only ">00090<"
    // is parsed.
    if (c == QLatin1Char('>')) {
        m_skipToFrame = false;
        m_frameBuffer = QStringLiteral(">");
        return;
    }
    if (m_skipToFrame)
        return;
    m_frameBuffer += c;
    if (m_frameBuffer.size() > FrameLimit) {
        // Text that never brings its "<": the frame goes, the scan waits for the next ">".
        qDebug() << "KHyperthermCom: a frame longer than" << FrameLimit
                 << "characters dropped";
        m_frameBuffer.clear();
        // If the character that broke the limit is itself "<", the overlong frame has ended and
        // there is nothing left to skip.
        m_skipToFrame = c != QLatin1Char('<');
        return;
    }
    if (c == QLatin1Char('<')) {
        parseMessage();
        m_frameBuffer.clear();
    }
}

// One hexadecimal digit of a received checksum; anything else counts as 0.
static int checksumDigit(QChar c)
{
    // Only upper-case letters are recognised, so the caller converts the text first: "B" counts as
    // 11, "b" would count as 0.
    const ushort u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return 0;
}

void KHyperthermCom::parseMessage()
{
    // Logged before any check, so frames rejected further down appear in the log as well.
    appendLog(m_frameBuffer);
    QString text = m_frameBuffer;
    text.remove(QLatin1Char('>'));
    text.remove(QLatin1Char('<'));
    text = text.toUpper();
    if (text.size() < 2)
        return;
    // For ">05813031<" the last two characters give 3 * 16 + 1 = 49, which matches the sum of the
    // remaining "058130", 305 % 256.
    const int received =
        checksumDigit(text.at(text.size() - 2)) * 16 + checksumDigit(text.at(text.size() - 1));
    text.chop(2);
    if (text.isEmpty())
        return;
    unsigned sum = 0;
    for (const QChar c : qAsConst(text)) {
        if (c.unicode() <= 255)
            sum += c.unicode();
    }
    const int computed = int(sum % 256);
    if (computed != received) {
        ++m_crcErrorCount;
        qDebug().noquote() << "HT-CRC-ERROR: " << m_crcErrorCount << " in line:" << text
                           << "crc:" << received << computed;
    }
    // The command number: three decimal digits.
    int code = 0;
    bool digits = text.size() >= 3;
    // The loop ends at the first character that is no digit, and the partial code is then not
    // used. "058130" builds 0, 5, 58 and leaves "130" as data.
    for (int i = 0; digits && i < 3; ++i) {
        const ushort u = text.at(i).unicode();
        digits = u >= '0' && u <= '9';
        code = code * 10 + (u - '0');
    }
    // Returning here leaves the wait untouched, so an outstanding command is still repeated.
    if (!digits) {
        qDebug().noquote() << "HT-CODE-PARSE-Error" << text;
        return;
    }
    // The wait ends before the reply is stored, which lets the next tick send a new command; -1
    // makes noReply false again.
    m_waitingReply = 0;
    m_ticksWithoutReply = -1;
    storeReply(code, text.mid(3));
}

void KHyperthermCom::moveLinkState(int from, int to)
{
    // The check on the current state keeps a late or repeated reply harmless to the queue: a
    // second hello reply in state 3 neither moves the state nor flushes anything.
    if (m_linkState != from)
        return;
    m_linkState = to;
    flushQueue();
}

void KHyperthermCom::storeReply(int code, const QString &data)
{
    int number = 0;
    const bool isNumber = readDecimalInt(data, number);
    // The link state starts at 1. A remote reply sets 2, a hello or reset reply leads from 2 to 3,
    // and a status or PSInfo reply from 3 to 4. Each of these steps empties the queue, so commands
    // meant to survive must be queued after it.
    switch (code) {
    case Hello:
        helloReply = data;
        moveLinkState(2, 3);
        break;
    case Version:
        versionReply = data;
        if (m_core)
            m_core->setSVariable(SVarVersion, data);
        break;
    case StatusCode:
        if (isNumber) {
            m_statusCode = number;
            if (m_core)
                m_core->setVariable(GVarStatusCode, number);
            statusReply = data;
        }
        moveLinkState(3, 4);
        break;
    case ErrorCode:
        if (isNumber) {
            if (m_core)
                m_core->setVariable(GVarErrorCode, number);
            // Only a change from the last entry is recorded: polls that return 0, 0, 12, 12, 0 add
            // 0, 12, 0 to an empty list.
            if (m_errorCodes.isEmpty() || m_errorCodes.last() != number)
                appendErrorCode(number);
        }
        break;
    case Remote:
        // Unlike moveLinkState this has no condition: a remote reply in any state goes back to 2
        // and drops what is queued.
        m_linkState = 2;
        flushQueue();
        appendLog(QStringLiteral("REMOTE ACCEPTED!"));
        break;
    case ReadAmps:
        ampsReply = data;
        if (isNumber && m_core)
            m_core->setVariable(GVarPlasmaAmps, number);
        break;
    case SetAmps:
        // The reply is compared with the process current at this moment, not with the value that
        // was sent. A difference is only logged.
        if (!isNumber || number != processCurrent())
            qDebug().noquote() << "HT-CurrentSetError:" << data << processCurrent();
        break;
    // Replies to these numbers carry nothing that is kept; listing them avoids the unknown-code
    // line below.
    case PreflowOn:
    case PreflowOff:
    case CutflowOn:
    case CutflowOff:
    case 70:
    case 71:
    case 78:
    case Wake:
    case CutProcess:
    case 96:
        break;
    case Reset:
        moveLinkState(2, 3);
        break;
    case ControlVoltage:
        controlVoltageReply = data;
        break;
    case PSInfo:
        psInfoReply = data;
        moveLinkState(3, 4);
        break;
    case GasPressures:
        qDebug().noquote() << "HT_CODE_READ_GAS_PRESSURES:" << data;
        gasPressuresReply = data;
        break;
    case CornerCurrent:
        cornerCurrentReply = data;
        break;
    case InletGases:
        inletGasesReply = data;
        break;
    case GasFlows:
        qDebug().noquote() << "HT_CODE_GET_GAS_FLOWS:" << data;
        gasFlowsReply = data;
        break;
    case ControlData:
        controlDataReply = data;
        break;
    case TimerCounter:
        qDebug().noquote() << "HT_CODE_GET_TIMER_COUNTER:" << data;
        timerCounterReply = data;
        break;
    case LastErrorCodes:
        // The reply replaces the list gathered from polling. Parts that do not read as a number
        // are skipped, while equal neighbours are kept, unlike in the ErrorCode case.
        m_errorCodes.clear();
        for (const QString &part : data.split(QLatin1Char(' '))) {
            int value = 0;
            if (readDecimalInt(part, value))
                appendErrorCode(value);
        }
        break;
    default:
        qDebug() << "HT_COMM: Unknown Code:" << code;
        break;
    }
}
