// The command server's words that read the machine's state, its variables and the board's
// inputs and outputs, and the three that write the board's command mailbox.
#include <app/zelserver.h>

#include <core/kmessage.h>
#include <core/version.h>
#include <machine/zelcnc.h>
#include <motion/devdrive.h>

#include <QDebug>
#include <cmath>

namespace
{

// The 16-bit input word k of the board status: 0..3 the first 64 inputs, 4..9 inputs 64 to
// 159.
quint16 inputWord(const zelcnc_hw_t &hw, int k)
{
    // inputs[1] is widened to 64 bits before the shift, because shifting a 32-bit value by 32 is
    // undefined. Word 2 is then the low half of inputs[1], inputs 32 to 47.
    const quint64 low = quint64(hw.inputs[0]) | (quint64(hw.inputs[1]) << 32);
    if (k < 4)
        return quint16(low >> (16 * k));
    // Words 4 to 7 count from 0 again within inputs_hi: k = 5 shifts by 16 and gives inputs 80 to
    // 95.
    if (k < 8)
        return quint16(hw.inputs_hi >> (16 * (k - 4)));
    // Words 8 and 9 end here. k is not checked, so the callers must keep it in 0..9:
    // cmdGetHWInputs refuses larger numbers and cmdGetHWInputBit divides a bit number below 160 by
    // 16.
    return quint16(hw.inputs_top >> (16 * (k - 8)));
}

// The attribute lets the compiler check the arguments of each call against the pattern. It needs a
// declaration of its own, because GCC does not take it at this place in a definition.
QByteArray format(const char *pattern, ...) Q_ATTRIBUTE_FORMAT_PRINTF(1, 2);
QByteArray format(const char *pattern, ...)
{
    va_list args;
    va_start(args, pattern);
    const QString text = QString::vasprintf(pattern, args);
    va_end(args);
    return text.toLatin1();
}

// Six G-variables from `first` on as "%8.3f;" each.
QByteArray sixValues(ZelCNC *core, int first)
{
    // Every value ends in ";", the last one too. The width of 8 is a minimum: -12345.678 takes 10
    // characters, so the fields are told apart by the ";" and not by their column.
    QByteArray out;
    for (int i = 0; i < 6; ++i)
        out += format("%8.3f;", core->getFVariable(first + i));
    return out;
}

} // namespace

// Reads the variables 5021 to 5026; cmdGetWorkPosition does the same with 5041 to 5046, and
// cmdGetProcess sends both groups in one line.
void ZelServer::cmdGetMachinePosition(const QString &)
{
    reply("MachinePosition:" + sixValues(m_core, 5021) + "\r\n");
}

void ZelServer::cmdGetWorkPosition(const QString &)
{
    reply("WorkPosition:" + sixValues(m_core, 5041) + "\r\n");
}

void ZelServer::cmdGetProcess(const QString &)
{
    // The drive pointer may be null; the two speeds are then sent as 0.00 and the line keeps its
    // number of fields.
    const DevDrive *drive = m_core->devDrive();
    reply("Process: " + sixValues(m_core, 5021) + " " + sixValues(m_core, 5041) +
          format("%8.2f;%8.2f; %d \r\n", drive ? drive->pathSpeed() : 0.0,
                 drive ? drive->rotarySpeed() : 0.0, m_core->getIVariable(6063)));
}

void ZelServer::cmdGetScanData(const QString &)
{
    // A local copy, so both ADC values come from the same status record.
    const zelcnc_hw_t hw = m_core->lastBoardStatus();
    reply(format("SCAN:%8.3f;%8.3f;%8.3f; %d ; %d \r\n", m_core->getFVariable(5041),
                 m_core->getFVariable(5042), m_core->getFVariable(5043), int(hw.adc[0]),
                 int(hw.adc[1])));
}

void ZelServer::cmdGetEstimateTime(const QString &)
{
    reply(format("EstimateTime /%f/ %d\r\n", m_core->estimatedProgress(), m_core->estimatedTime()));
}

void ZelServer::cmdGetRunningTime(const QString &)
{
    reply(format("RunningTime %d\r\n", int(m_core->timeRunning())));
}

void ZelServer::cmdGetPausedLine(const QString &)
{
    reply(format("PausedLine: %d\r\n", m_core->getIVariable(5460)));
}

void ZelServer::cmdGetLastMessage(const QString &)
{
    reply("MSG: " + kmessage_last().toLatin1() + "\r\n");
}

void ZelServer::cmdGetSensors(const QString &)
{
    // Read once, so both halves belong to the same state. The high half is sent first: with only
    // bit 20 set the reply is "00000000 00100000".
    const quint64 mask = m_core->sensorErrorMask;
    reply(format("Sensors: %08x %08x \r\n", unsigned(mask >> 32), unsigned(mask & 0xFFFFFFFFu)));
}

void ZelServer::cmdGetMCC(const QString &)
{
    // Without a drive object the reply is 0, which a client cannot tell from a real code 0.
    // cmdGetMCPtr treats its two counters the same way.
    const DevDrive *drive = m_core->devDrive();
    reply(format("MCC: %d \r\n", drive ? drive->code() : 0));
}

void ZelServer::cmdGetMCPtr(const QString &)
{
    const DevDrive *drive = m_core->devDrive();
    reply(format("MCPtr: %d %d \r\n", drive ? drive->readCmdNumber() : 0,
                 drive ? drive->workCmdNumber() : 0));
}

void ZelServer::cmdGetWorkState(const QString &)
{
    reply(format("CoreState: 0x%x\r\n", unsigned(m_core->workStatus())));
}

// The sensor bit is tested first, so while it is set the reply is "Not_Connected" whatever
// notConfigured() says.
void ZelServer::cmdGetReady(const QString &)
{
    // Sensor bit 20: the board reports itself not configured.
    if ((m_core->sensorErrorMask >> 20) & 1) {
        reply("Not_Connected  Not_Ready\r\n");
        return;
    }
    reply(m_core->notConfigured() ? "Connected  Not_Ready\r\n" : "Connected  Ready\r\n");
}

void ZelServer::cmdGetZelCNCVersion(const QString &)
{
    reply(getZelCNCVersion().toLatin1());
}

void ZelServer::cmdGetFirmwareVersion(const QString &)
{
    reply(format("zelCNC Firmware version: %8.3f\r\n", m_core->firmwareVersion()));
}

void ZelServer::cmdGetJobName(const QString &)
{
    reply(m_core->filenameOperate().toLatin1() + "\r\n");
}

void ZelServer::cmdGetFVariable(const QString &rest)
{
    int n = 0;
    if (!readInteger(rest, n)) {
        reply("Incorrect format for GetFVariable:" + rest.toLatin1() + "\r\n");
        return;
    }
    reply(format("[%d]=%8.3f\r\n", n, m_core->getFVariable(n)));
}

void ZelServer::cmdGetIVariable(const QString &rest)
{
    int n = 0;
    if (!readInteger(rest, n)) {
        reply("Incorrect format for GetIVariable:" + rest.toLatin1() + "\r\n");
        return;
    }
    reply(format("[%d]=%d\r\n", n, m_core->getIVariable(n)));
}

// An empty text gets an error line instead of a blank one, so the client always has something to
// read.
void ZelServer::cmdGetSVariable(const QString &rest)
{
    int n = 0;
    if (!readInteger(rest, n)) {
        reply("Incorrect format for GetSVariable:" + rest.toLatin1() + "\r\n");
        return;
    }
    const QString text = m_core->getSVariable(n);
    if (text.isEmpty())
        reply("Error: Empty string variable SVariable[" + rest.toLatin1() + "]\r\n");
    else
        reply(text.toLatin1() + "\r\n");
}

void ZelServer::cmdSetGVariable(const QString &rest)
{
    // Runs of spaces count as one separator, so "500   12.5" still gives two words: variable 500
    // is set to 12.5.
    const QStringList words = cleaned(rest).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.size() != 2) {
        reply("Incorrect format for SetGVariable\r\n");
        return;
    }
    int n = 0;
    double value = 0;
    // A value past MaxVariableMagnitude overflows the lengths of the moves made from it.
    if (!readInteger(words[0], n) || !readReal(words[1], value) || n < 0 ||
        std::fabs(value) > MaxVariableMagnitude) {
        reply("Error: Wrong address/value for SetGVariable\r\n");
        return;
    }
    qDebug() << "zelcnc->setGVariable(addr,val);" << n << value;
    m_core->setGVariable(n, value);
    replyOk();
}

void ZelServer::cmdSetCNCVariable(const QString &rest)
{
    // Exactly one "=" is accepted: "5=1" sets variable 5 to the text "1", while "5=a=b" splits
    // into three parts and is refused. "5=" passes with an empty text as the value.
    const QStringList parts = rest.split(QLatin1Char('='));
    int n = 0;
    if (parts.size() != 2 || !readInteger(parts[0], n, true) || n < 0) {
        reply("Wrong format for : SetCNCVariable\r\n");
        return;
    }
    m_core->setCNCvariable(unsigned(n), parts[1]);
    replyOk();
}

void ZelServer::cmdRunPLC(const QString &rest)
{
    const QStringList words = cleaned(rest).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.isEmpty() || words.size() > 2) {
        reply("Error: RunPLC: Invalid PLC name\r\n");
        return;
    }
    // The second word is optional; without it the PLC gets a null QString as its parameter.
    m_core->directPLC(words[0], words.size() == 2 ? words[1] : QString(), true);
}

void ZelServer::cmdGetHW(const QString &)
{
    const zelcnc_hw_t hw = m_core->lastBoardStatus();
    // Clients read these fields by position: inputs, outputs, one DAC, four ADCs and three PWMs.
    // The fourth PWM is not in this line; cmdGetPWMs sends it.
    reply(format("HW: %08x %08x %04x %04x %04x %04x %04x %04x %04x %04x \r\n", hw.inputs[0],
                 hw.outputs[0], hw.dac[0], hw.adc[0], hw.adc[1], hw.adc[2], hw.adc[3], hw.pwm[0],
                 hw.pwm[1], hw.pwm[2]));
}

// Without an argument the first 32 inputs are sent as one 32-bit word; with 0 to 9 one 16-bit word
// is sent, so "4" gives inputs 64 to 79.
void ZelServer::cmdGetHWInputs(const QString &rest)
{
    const zelcnc_hw_t hw = m_core->lastBoardStatus();
    if (cleaned(rest).isEmpty()) {
        reply(format("Inputs: %08x \r\n", hw.inputs[0]));
        return;
    }
    int n = 0;
    if (!readInteger(rest, n, true) || n < 0 || n > 9) {
        reply("Error: wrong address given.");
        return;
    }
    reply(format("Inputs/%d/ 0x%04x \r\n", n, inputWord(hw, n)));
}

void ZelServer::cmdGetHWInputBit(const QString &rest)
{
    // The row matches "GetHWInput"; the word of the bit form is "GetHWInputBit".
    const QString number = rest.startsWith(QLatin1String("Bit")) ? rest.mid(3) : rest;
    int n = 0;
    if (!readInteger(number, n, true) || n < 0) {
        reply("Error: wrong bit number given.");
        return;
    }
    // A real input is 0 or 1, so 255 tells the client that the number is past the last input, 159.
    int bit = 255;
    if (n < 160) {
        const zelcnc_hw_t hw = m_core->lastBoardStatus();
        // Example: n = 70 is bit 6 of word 4.
        bit = (inputWord(hw, n / 16) >> (n % 16)) & 1;
    }
    reply(format("Input Bit/%d/ %d\r\n", n, bit));
}

void ZelServer::cmdGetHWOutputs(const QString &)
{
    reply(format("Outputs: %08x \r\n", m_core->lastBoardStatus().outputs[0]));
}

void ZelServer::cmdGetHWADC(const QString &rest)
{
    int n = 0;
    // The range check guards the array index in the reply below.
    if (!readInteger(rest, n) || n < 0 || n > 3) {
        reply("Incorrect format GetADC.\r\n");
        return;
    }
    reply(format("ADC%d: %d \r\n", n, int(m_core->lastBoardStatus().adc[n])));
}

void ZelServer::cmdGetHWDAC(const QString &)
{
    reply(format("DAC: %d \r\n", int(m_core->lastBoardStatus().dac[0])));
}

void ZelServer::cmdGetHWPWM(const QString &rest)
{
    int n = 0;
    if (!readInteger(rest, n) || n < 0 || n > 3) {
        reply("Error: GetHWPWM: Incorrect format.\r\n");
        return;
    }
    reply(format("PWM%d: %d \r\n", n, int(m_core->lastBoardStatus().pwm[n])));
}

void ZelServer::cmdGetPWMs(const QString &)
{
    const zelcnc_hw_t hw = m_core->lastBoardStatus();
    reply(format("PWM: %d %d %d %d \r\n", hw.pwm[0], hw.pwm[1], hw.pwm[2], hw.pwm[3]));
}

void ZelServer::cmdGetEncoder(const QString &rest)
{
    int n = 0;
    if (!readInteger(rest, n) || n < 0 || n > 11) {
        reply("GetEncoder: Syntax error.\r\n");
        return;
    }
    reply(format("Encoder %d: %d\r\n", n, int(m_core->encoder_counts[size_t(n)])));
}

void ZelServer::cmdGetEncoders(const QString &)
{
    // A reference, not a copy. Only the first six counters are sent, while cmdGetEncoder reaches 0
    // to 11.
    const auto &c = m_core->encoder_counts;
    reply(format("Encoders: %d %d %d %d %d %d \r\n", int(c[0]), int(c[1]), int(c[2]), int(c[3]),
                 int(c[4]), int(c[5])));
}

// Puts code and parameter, followed by a 0, into the mailbox in one call, so the two are handed
// over together. The three SetHW words end here; they themselves reply only when they refuse a
// line.
void ZelServer::writeMailbox(quint16 code, quint16 parameter)
{
    unsigned short words[3] = {code, parameter, 0};
    m_core->setZelSlaveVariables(MailboxDevice, MailboxFirst, 7, words);
}

// Shared check of the SetHW words. It sends the error reply itself, so a caller just returns on
// false. Only the first failure is reported, in the order format, address, value, and address and
// value may already have been overwritten by then.
bool ZelServer::readHardwareWords(const QString &rest, const char *word, int maxAddress,
                                  const char *addressError, int &address, int &value)
{
    const QStringList words = cleaned(rest).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // A value that is no number is refused as well: it would write 0.
    if (words.size() != 2 || !readInteger(words[0], address) || !readInteger(words[1], value)) {
        reply(format("Error: %s: Incorrect format.\r\n", word));
        return false;
    }
    if (address < 0 || address > maxAddress) {
        reply(format("Error: %s: %s: %d.\r\n", word, addressError, address));
        return false;
    }
    // 4095 is the largest 12-bit value. The DAC and PWM words rely on this limit, because they put
    // the address into the four bits above it.
    if (value < 0 || value > 4095) {
        reply(format("Error: %s: Wrong value range: %d.\r\n", word, value));
        return false;
    }
    return true;
}

void ZelServer::cmdSetHWDAC(const QString &rest)
{
    int address = 0;
    int value = 0;
    if (!readHardwareWords(rest, "SetHWDAC", 5, "Wrong address", address, value))
        return;
    qDebug() << "ServerAPI: SetDAC:" << address << value;
    // Address and value share one word: address 2 with value 1000 gives 2 * 4096 + 1000 = 9192.
    // The largest, 5 * 4096 + 4095 = 24575, fits into 16 bits.
    writeMailbox(46, quint16(address * 4096 + value));
}

void ZelServer::cmdSetHWPWM(const QString &rest)
{
    int address = 0;
    int value = 0;
    if (!readHardwareWords(rest, "SetHWPWM", 3, "Wrong address", address, value))
        return;
    qDebug() << "ServerAPI: SetHWPWM:" << address << value;
    writeMailbox(44, quint16(address * 4096 + value));
}

void ZelServer::cmdSetHWOutputBit(const QString &rest)
{
    int bit = 0;
    int value = 0;
    // The limit 65535 is the largest bit number that the 16-bit mailbox parameter can hold.
    if (!readHardwareWords(rest, "SetHWOutputBit", 65535, "Wrong bit number", bit, value))
        return;
    qDebug() << "ServerAPI: SetHWOutputBit:" << bit << value;
    // The value only chooses the code and is not sent: "12 1" writes 40 and 12, "12 0" writes 41
    // and 12. Any value from 1 to 4095 counts as on.
    writeMailbox(value != 0 ? 40 : 41, quint16(bit));
}
