// Servo channel records of QX5-class main boards: the PID slots of each motor channel with
// their control words, the DAC offsets, the PWM frequency, the drive scope, the twelve encoder
// inputs and the encoder presets that make the encoders agree with the machine position.
#include <machine/machineshared.h>
#include <machine/qx5encodersconfig.h>
#include <machine/zelcnc.h>

#include <core/numeric.h>

#include <QDebug>
#include <cmath>
#include <cstring>

// Translates the servo settings held in ZelCNC into numbered variables for the board.
// sendQX5PidData() is the full pass: it presets the encoders, then sends each slot's parameters
// before its control word, so that a loop starts with its values in place. Other methods switch
// loops with control words alone, and enabledPidMask remembers those switched through
// sendQX5PidEnableN(). Both ways of presetting an encoder, from saved or from live positions, end
// in sendEncoderPreset(), which converts the position into encoder counts.
static const int ChannelCodes = 32;
static const int SlotCodes = 16;
static const int Encoders = 12;
static const int EncoderPresetCode = 112;
static const int SavedChannelPosition = 9216;
static const int ToolOffsetVariable = 5401;
static const int ToolModeVariable = 4008;
static const int NoToolOffsetMode = 49;
static const double ServoFirmware = 17.0;

int ZelCNC::servoChannels() const
{
    // This count bounds the board's loops and also shifts the numbering of slot 1 in
    // sendQX5PidData() and sendQX5PidEnableN(). The settings arrays keep eight entries per slot
    // whatever it is.
    return firmwareVersion() < ServoFirmware ? 6 : 8;
}

static int slotCode(int channel, int slot)
{
    // Channel 2, slot 1 gives FirstSlotCode + 64 + 16, that is FirstSlotCode + 80.
    return FirstSlotCode + ChannelCodes * channel + SlotCodes * slot;
}

const servo_pid_cfg_t &ZelCNC::servoSlot(int channel, int slot) const
{
    // Slot 0 fills entries 0 to 7 and slot 1 entries 8 to 15, so channel 3 of slot 1 is entry 11.
    return servo_pids[size_t(channel + 8 * slot)];
}

// The encoder of the channel's enabled slot (slot 0 first), -1 when neither is enabled.
int ZelCNC::enabledSlotEncoder(int channel) const
{
    for (int slot = 0; slot < 2; ++slot) {
        if (servoSlot(channel, slot).pid_enabled)
            return servoSlot(channel, slot).pid_enc_channel;
    }
    return -1;
}

int ZelCNC::servoControlWord(int channel, int slot) const
{
    const servo_pid_cfg_t &pid = servoSlot(channel, slot);
    // A zero word keeps the loop off until the board is configured and the position restored.
    if (!pid.pid_enabled || notConfigured() || !positionRestored)
        return 0;
    // With pid_enabled at 1 this gives 5 for slot 0 and 3 for slot 1, the words
    // sendQX5PidsEnable() uses.
    return pid.pid_enabled | (slot == 0 ? 4 : 2);
}

void ZelCNC::sendServoSlotRecords(int channel, int slot)
{
    const servo_pid_cfg_t &pid = servoSlot(channel, slot);
    // The base code itself belongs to the control word, which the caller sends separately after
    // these records.
    const int b = slotCode(channel, slot);
    sendExtVariable(quint16(b + 1), pid.pid_k0);
    sendExtVariable(quint16(b + 2), pid.pid_k);
    sendExtVariable(quint16(b + 3), pid.pid_kp);
    sendExtVariable(quint16(b + 4), pid.pid_ki);
    sendExtVariable(quint16(b + 5), pid.pid_kd);
    sendExtVariable(quint16(b + 6), pid.pid_out_max);
    sendExtVariable(quint16(b + 7), pid.pid_sum_max);
    sendExtVariable(quint16(b + 8), pid.pid_dead_zone);
    // The analogue setting goes in the second byte and the encoder in the low one: analogue 1 with
    // encoder 3 gives 259.
    sendExtVariable(quint16(b + 10), ((pid.pid_analogue & 0xFF) << 8) | pid.pid_enc_channel);
}

void ZelCNC::sendServoControlWord(int channel, int slot, int word)
{
    sendExtVariable(quint16(slotCode(channel, slot)), word);
}

void ZelCNC::presetServoEncoders(bool fromSavedPositions)
{
    for (int channel = 0; channel < 8; ++channel) {
        const int encoder = enabledSlotEncoder(channel);
        if (encoder < 0)
            continue;
        // The saved-position call gets the plain channel because it looks up motor_matrix itself;
        // syncEncPosition() expects the number already mapped.
        if (fromSavedPositions)
            sendQX5EncPosition(quint8(encoder), quint8(channel));
        else
            syncEncPosition(encoder, motor_matrix[size_t(channel)] & 0x0F);
    }
}

void ZelCNC::sendQX5PidData()
{
    // Live positions are used with the servos on, the board configured and the position restored;
    // saved ones with the servos off and the board not yet configured. In any other state the
    // encoders are left alone.
    if (servoState != 0 && !notConfigured() && positionRestored)
        presetServoEncoders(false);
    else if (servoState == 0 && notConfigured())
        presetServoEncoders(true);

    const int n = servoChannels();
    for (int channel = 0; channel < n; ++channel) {
        for (int slot = 0; slot < 2; ++slot) {
            const servo_pid_cfg_t &pid = servoSlot(channel, slot);
            // The following-error and servo-on records came with firmware 15.046 (slot 0) and
            // 15.047 (slot 1).
            if (firmwareVersion() > (slot == 0 ? 15.045 : 15.046)) {
                // The top byte numbers the loop, slot 1 following on after all channels of slot 0:
                // with six channels, channel 2 of slot 1 is 8. The lower 24 bits are left for the
                // value.
                const int index = (channel + slot * n) << 24;
                sendExtVariable(8360, index | (pid.pid_ferror & 0xFFFFFF));
                sendExtVariable(8361, index | 0xFF00 | (pid.pid_servo_on & 0xFF));
            }
            sendServoSlotRecords(channel, slot);
            const int word = servoControlWord(channel, slot);
            if (word != 0)
                qDebug() << "void ZelCNC::sendQX5PidData() i=" << channel << slot << word;
            // Sent even when zero, so a slot disabled in the settings is switched off on the board
            // too.
            sendServoControlWord(channel, slot, word);
        }
    }

    // The last encoder's divider entry also selects a mode: 99 gives 0x10001, 103 gives 0x10013,
    // and a value outside 99 to 107 gives 0, which is sent as well.
    const int exponent = qx5_encoder_divs[11];
    int mode = 0;
    if (exponent == 99)
        mode = 0x10001;
    else if (exponent >= 100 && exponent <= 107)
        mode = 0x10010 + (exponent - 100);
    sendExtVariable(28, mode);
}

// Handles slot 1 only. Switching off clears the control words and leaves the other records;
// switching on presets the encoders first and clears the word of each channel that is disabled or
// not ready.
void ZelCNC::sendQX5SlowPid(int on)
{
    qDebug() << "::sendQX5SlowPid()" << on;
    const int n = servoChannels();
    if (on == 0) {
        for (int channel = 0; channel < n; ++channel)
            sendServoControlWord(channel, 1, 0);
        return;
    }
    presetServoEncoders(false);
    for (int channel = 0; channel < n; ++channel) {
        const servo_pid_cfg_t &pid = servoSlot(channel, 1);
        if (pid.pid_enabled && !notConfigured() && positionRestored) {
            sendServoSlotRecords(channel, 1);
            // Here pid_analogue, not the slot, chooses between 4 and 2: with pid_enabled at 1 the
            // word is 5 or 3.
            sendServoControlWord(channel, 1, pid.pid_enabled | (pid.pid_analogue ? 4 : 2));
        } else {
            sendServoControlWord(channel, 1, 0);
        }
    }
}

void ZelCNC::sendResetQX5Pid()
{
    // Stepping by 16 meets the same codes as slotCode(), since a channel spans two slots: k = 5 is
    // channel 2, slot 1.
    for (int k = 0; k < 2 * servoChannels(); ++k)
        sendExtVariable(quint16(FirstSlotCode + SlotCodes * k), 0);
}

void ZelCNC::sendQX5PidsEnable()
{
    for (int channel = 0; channel < servoChannels(); ++channel) {
        for (int slot = 0; slot < 2; ++slot) {
            if (!servoSlot(channel, slot).pid_enabled)
                continue;
            const int word = slot == 0 ? 5 : 3;
            qDebug() << "sendQX5PidsEnable()  n=" << channel << slot << word;
            sendServoControlWord(channel, slot, word);
        }
    }
}

void ZelCNC::sendQX5PidsDisable()
{
    for (int slot = 0; slot < 2; ++slot) {
        for (int channel = 0; channel < 8; ++channel) {
            // Bits 0 to 7 stand for slot 0 and bits 16 to 23 for slot 1. The mask is not changed
            // here.
            if (enabledPidMask & (1u << (channel + 16 * slot)))
                sendServoControlWord(channel, slot, 0);
        }
    }
}

void ZelCNC::sendQX5PidEnableN(unsigned index, unsigned on)
{
    const unsigned n = unsigned(servoChannels());
    if (index >= 2 * n)
        return;
    const int slot = index < n ? 0 : 1;
    // With six channels, index 7 means channel 1 of slot 1 and mask bit 17; with eight, it is
    // channel 7 of slot 0.
    const int channel = int(index < n ? index : index - n);
    const quint32 bit = 1u << (channel + 16 * slot);
    if (on)
        enabledPidMask |= bit;
    else
        enabledPidMask &= ~bit;
    const int word = on ? (slot == 0 ? 5 : 3) : 0;
    if (on)
        qDebug() << "sendQX5PidEnableN" << channel << slot << word;
    sendServoControlWord(channel, slot, word);
}

void ZelCNC::sendQX5DacOffsetN(unsigned channel)
{
    if (channel >= 8)
        return;
    // The offset is cut to 12 bits in two's complement, with the channel above it: channel 2 with
    // -1 gives 0x2FFF.
    sendExtVariable(50, int((channel << 12) | (quint16(dac_offset[channel]) & 0x0FFF)));
}

void ZelCNC::sendQX5DacOffset()
{
    for (unsigned channel = 0; channel < 8; ++channel)
        sendQX5DacOffsetN(channel);
}

void ZelCNC::sendQX5PwmFrequency(unsigned f)
{
    // Only the low byte is kept and sent, so the stored setting matches what the board gets.
    qx5_pwm_frequency = quint16(f & 0xFF);
    sendExtVariable(51, qx5_pwm_frequency);
}

void ZelCNC::sendQX5Scope()
{
    // The entries are paired from the outside in: 3 with 0 here, 2 with 1 in the next word.
    sendExtVariable(27, (quint16(qx5_scope[3]) << 16) | quint16(qx5_scope[0]));
    sendExtVariable(29, (quint16(qx5_scope[2]) << 16) | quint16(qx5_scope[1]));
}

void ZelCNC::sendQX5Encoders()
{
    for (int group = 0; group < 3; ++group) {
        quint32 codes = 0;
        // Four one-byte codes share a word, the lowest encoder in the low byte: encoder 5 is in
        // variable 25, bits 8 to 15.
        for (int k = 0; k < 4; ++k)
            codes |= quint32(quint8(qx5_encoder_resolution[size_t(4 * group + k)])) << (8 * k);
        sendExtVariable(quint16(24 + group), int(codes));
    }
    int inversion = 0;
    for (int e = 0; e < Encoders; ++e) {
        if (qx5_encoder_inversion[size_t(e)])
            inversion |= 1 << e;
    }
    sendExtVariable(358, inversion);
}

void ZelCNC::sendQX5EncoderMulDiv()
{
    if (firmwareVersion() >= ServoFirmware) {
        for (int axis = 0; axis < 8; ++axis) {
            // From this firmware on, one double per axis replaces the integer multipliers and
            // dividers; its bit pattern is copied unchanged into the 64-bit variable.
            const double value = qx5_linear_ratio[size_t(axis)] * axisPulsesPerUnit[size_t(axis)];
            quint64 bits = 0;
            std::memcpy(&bits, &value, sizeof bits);
            sendExtVariable64(quint16(128 + axis), bits);
        }
        return;
    }
    // The multiplier's setting takes both words: a multiplier from 4096 on, or a negative one,
    // needs the high one.
    for (int e = 0; e < Encoders; ++e)
        sendExtVariable(Qx5EncodersConfig::MultiplierCode,
                        int(Qx5EncodersConfig::multiplierSetting(qx5_encoder_muls[size_t(e)], e)));
    for (int e = 0; e < Encoders; ++e)
        sendExtVariable(Qx5EncodersConfig::DividerCode,
                        int(Qx5EncodersConfig::dividerSetting(qx5_encoder_divs[size_t(e)], e)));
}

bool ZelCNC::sendEncoderPreset(int encoder, int channel, double position, const char *line)
{
    const double ratio = qx5_linear_ratio[size_t(encoder)];
    double value = position;
    // A usable ratio comes first: 10 units at 0.005 give 2000 counts. Without one, older firmware
    // uses the multiplier and divider, and newer firmware gets the position itself, rounded.
    if (ratio > 1e-9) {
        value = position / ratio;
    } else if (firmwareVersion() < ServoFirmware) {
        const int multiplier = qx5_encoder_muls[size_t(encoder)];
        if (multiplier == 0)
            return false;
        // syncEncPosition() lets channel 8 through, but steps per unit are looked up for channels
        // 0 to 7 only.
        if (channel < 0 || channel >= 8) {
            qDebug() << line << "no steps per unit of channel" << channel;
            return false;
        }
        // The divider is a power of two: 100 pulses per unit at position 10, multiplier 4 and
        // divider 3 give 1000 / 4 * 8 = 2000.
        value = axisPulsesPerUnit[size_t(channel)] * position / multiplier *
                std::ldexp(1.0, qx5_encoder_divs[size_t(encoder)]);
    }
    const int preset = iround(value);
    qDebug() << line << encoder << channel << position << preset;
    sendExtVariable(quint16(EncoderPresetCode + encoder), preset);
    return true;
}

void ZelCNC::sendQX5EncPosition(unsigned char encoder, unsigned char axis)
{
    // Saved positions are used only while the board is not configured; later calls return without
    // sending.
    if (encoder >= Encoders || axis >= 8 || !notConfigured())
        return;
    const int channel = motor_matrix[axis] & 0x0F;
    sendEncoderPreset(encoder, channel, getFVariable(SavedChannelPosition + channel),
                      "sendQX5EncPosition() enc:");
}

void ZelCNC::syncEncPosition(int encoder, int channel)
{
    if (encoder < 0 || encoder >= Encoders || channel < 0 || channel >= 9)
        return;
    double toolOffset = getFVariable(ToolOffsetVariable + channel);
    // Channel 2 leaves out its tool offset while variable 4008 holds 49; other channels always add
    // theirs.
    if (channel == 2 && iround(getFVariable(ToolModeVariable)) == NoToolOffsetMode)
        toolOffset = 0.0;
    const double position =
        machinePosition().get(channel) + currentWorkOffset(channel) + toolOffset;
    sendEncoderPreset(encoder, channel, position, "syncEncPosition() enc:");
}

void ZelCNC::syncEncPositionM(int encoder, int axis)
{
    if (axis >= 0 && axis < 8)
        syncEncPosition(encoder, motor_matrix[size_t(axis)] & 0x0F);
}

int ZelCNC::motorAttached(int encoder)
{
    for (int channel = 0; channel < 8; ++channel) {
        for (int slot = 0; slot < 2; ++slot) {
            const servo_pid_cfg_t &pid = servoSlot(channel, slot);
            if (pid.pid_enabled) {
                if (pid.pid_enc_channel == encoder)
                    return channel;
                // As in enabledSlotEncoder(), the first enabled slot decides: when slot 0 is on
                // with another encoder, slot 1 of that channel is not looked at.
                break;
            }
        }
    }
    return -1;
}
