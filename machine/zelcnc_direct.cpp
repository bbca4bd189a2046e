// Direct outputs of the main board (output bits, the 32 general outputs, PWM and DAC channels
// with their steps), the calibration of the two analogue inputs, and the I/O expansion check
// that mirrors bytes between the main board and the external units.
#include <machine/zelcnc.h>
#include <motion/markerdevice.h>

#include <core/numeric.h>

#include <QDebug>

static const int PwmChannels = 8;
static const int DacChannels = 9;
static const int Max12Bit = 4095;
static const int Step = 20;
static const int CalibrationReference = 8596;
static const int CalibrationVariable = 8595;
static const int ExpandMappingCode = 81;
static const int UnitOutputsType = 7;
static const int UnitInputsType = 6;

// The state selects the command, 40 for on and 41 for off, and the output number is its data.
// Negative numbers are ignored.
void ZelCNC::hwDirectBit(bool on, int output)
{
    if (output < 0)
        return;
    sendExtVariable(on ? 40 : 41, output);
}

void ZelCNC::hwDirectPort32(int bits)
{
    // The two masks are complements, so each of the 32 bits is set in exactly one of them: for
    // bits = 5, command 43 carries ~5 and command 42 carries 5.
    sendExtVariable(43, ~bits);
    sendExtVariable(42, bits);
}

void ZelCNC::hwDirectPWM(unsigned channel, int value)
{
    if (channel >= unsigned(PwmChannels))
        return;
    // The channel sits above the 12 value bits: channel 2 with value 100 gives 8292. The mask
    // wraps instead of limiting, so 4096 would go out as 0; callers that compute a value must
    // clamp it first.
    sendExtVariable(44, int((channel << 12) | (unsigned(value) & 0x0FFF)));
}

void ZelCNC::hwDirectDAC(unsigned channel, int value)
{
    if (channel >= unsigned(DacChannels))
        return;
    const int record = int((unsigned(value) & 0x0FFF) | (channel << 12));
    if (boardName().contains(QLatin1String("QX010")) ||
        boardName().contains(QLatin1String("QX015"))) {
        // The offset keeps the signed value, while the record holds only its low 12 bits: -5 is
        // kept as -5 and sent as 4091.
        dac_offset[channel] = qint16(value);
        sendExtVariable(50, record);
    } else {
        sendExtVariable(46, record);
    }
}

void ZelCNC::hwPWMinc(unsigned char ch)
{
    if (ch >= PwmChannels)
        return;
    // The step starts from the value the board last reported, so two calls before a new status
    // request the same value. The clamp matters at the top: 4090 + 20 would otherwise be masked to
    // 14.
    const qint16 sum = qint16(lastBoardStatus().pwm[ch] + Step);
    hwDirectPWM(ch, qMin<int>(sum, Max12Bit));
}

void ZelCNC::hwPWMdec(unsigned char ch)
{
    if (ch >= PwmChannels)
        return;
    // Computed as int so that 5 - 20 becomes -15 and is raised to 0.
    hwDirectPWM(ch, qMax(0, int(lastBoardStatus().pwm[ch]) - Step));
}

void ZelCNC::hwPWM0inc() { hwPWMinc(0); }
void ZelCNC::hwPWM1inc() { hwPWMinc(1); }
void ZelCNC::hwPWM2inc() { hwPWMinc(2); }
void ZelCNC::hwPWM3inc() { hwPWMinc(3); }
void ZelCNC::hwPWM4inc() { hwPWMinc(4); }
void ZelCNC::hwPWM5inc() { hwPWMinc(5); }
void ZelCNC::hwPWM6inc() { hwPWMinc(6); }
void ZelCNC::hwPWM7inc() { hwPWMinc(7); }
void ZelCNC::hwPWM0dec() { hwPWMdec(0); }
void ZelCNC::hwPWM1dec() { hwPWMdec(1); }
void ZelCNC::hwPWM2dec() { hwPWMdec(2); }
void ZelCNC::hwPWM3dec() { hwPWMdec(3); }
void ZelCNC::hwPWM4dec() { hwPWMdec(4); }
void ZelCNC::hwPWM5dec() { hwPWMdec(5); }
void ZelCNC::hwPWM6dec() { hwPWMdec(6); }
void ZelCNC::hwPWM7dec() { hwPWMdec(7); }

void ZelCNC::hwDACstep(unsigned channel, int delta)
{
    // The status is indexed before hwDirectDAC checks the channel, so callers must pass a valid
    // one.
    const int value = int(lastBoardStatus().dac[channel]) + delta;
    hwDirectDAC(channel, qBound(0, value, Max12Bit));
}

// These names count from 1, the channels from 0.
void ZelCNC::hwDAC1inc() { hwDACstep(0, Step); }
void ZelCNC::hwDAC1dec() { hwDACstep(0, -Step); }
void ZelCNC::hwDAC2inc() { hwDACstep(1, Step); }
void ZelCNC::hwDAC2dec() { hwDACstep(1, -Step); }

void ZelCNC::calibrateADC(int input, double range)
{
    // The expected reading, reference * 4095 / range, is divided by the actual one and scaled so
    // that 1024 means no correction. With range 5, reference 2.5 and reading 2000 the factor is
    // about 1048; results strictly between 1021 and 1027 are not sent.
    const double x = getFVariable(CalibrationReference) * Max12Bit / range * 1024.0 /
                     lastBoardStatus().adc[input];
    if (input == 0)
        qDebug() << "ZelCNC::calibrationADC0()" << getFVariable(CalibrationReference) << x;
    else
        qDebug() << "ZelCNC::calibrationADC1()" << iround(getFVariable(CalibrationVariable))
                 << getFVariable(CalibrationReference) << x;
    // A reading of 0 leaves no calibration to send.
    if (!finiteRecordValue(x, CalibrationVariable) || (x > 1021.0 && x < 1027.0))
        return;
    // The input number goes above the low 16 bits: input 1 with factor 1048 gives 66584.
    sendExtVariable(CalibrationVariable, (input << 16) | (iround(x) & 0xFFFF));
}

void ZelCNC::calibrationADC0() { calibrateADC(0, 5.0); }
void ZelCNC::calibrationADC1() { calibrateADC(1, 12.0); }

int ZelCNC::getInputs08(unsigned char group)
{
    const zelcnc_hw_t status = lastBoardStatus();
    // Four groups share each word, so group 5 is the second byte of inputs[1]. Groups from 16 up
    // read as 0.
    if (group < 8)
        return quint8(status.inputs[group / 4] >> (8 * (group % 4)));
    if (group < 16)
        return quint8(status.inputs_hi >> (8 * (group - 8)));
    return 0;
}

void ZelCNC::checkExpandIO()
{
    for (int i = 0; i < int(iomapping.size()); ++i) {
        iomapping_entry &entry = iomapping[size_t(i)];
        const int type = entry.io_type;
        if (type != UnitOutputsType && type != UnitInputsType) {
            if (type < 0 || type > 11)
                qDebug() << "IOMapping: Wrong Mapping_Type ID:" << type;
            continue;
        }
        const int unitIndex = entry.io_device & 0xFF;
        MarkerDevice *unit = multidev(unitIndex);
        if (!unit)
            continue;
        if (type == UnitOutputsType) {
            // The unit has output groups 0..7 only.
            if (entry.io_source < 0 || entry.io_source > 7)
                continue;
            // For this type io_dest names the board group that is read and io_source the unit
            // group that is written. An io_dest outside 0..7 leaves c at 0.
            int c = 0;
            if (entry.io_dest >= 0 && entry.io_dest < 8) {
                const zelcnc_hw_t status = lastBoardStatus();
                c = quint8(status.outputs[entry.io_dest / 4] >> (8 * (entry.io_dest % 4)));
            }
            const int b = unit->getOutputs08(quint8(entry.io_source));
            // The first test catches a change on the board, the second a unit whose outputs differ
            // although the board's stayed the same.
            if (c != entry.io_value || c != b) {
                unit->setOutputs08(quint8(entry.io_source), quint8(c));
                entry.io_value = c;
            }
        } else {
            const int b = unit->getInputs08(quint8(entry.io_source));
            const int c = getInputs08(quint8(entry.io_dest));
            if (b != entry.io_value || b != c) {
                // The high byte is the type and the low byte the entry's index, so entry 3 gives
                // 0x0603. The record is repeated on later passes until the board's own inputs show
                // the unit's value.
                sendExtVariableLong(ExpandMappingCode, quint16((UnitInputsType << 8) | i),
                                    quint16(unitIndex), quint16(b), quint16(entry.io_dest));
                entry.io_value = b;
            }
        }
    }
}
