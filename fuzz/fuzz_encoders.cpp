// Fuzz target: the encoder packets ('E', 'D') and the EtherCAT master's packets ('c') through
// the core object's readers. The input starts with a set-up of eight bytes: the firmware minor
// of 17 (byte 0; 16.9 when its top bit is set), the board kind (byte 1), the enabled servo
// slots (bytes 2 and 3), the motor codes and encoder numbers of the slots (bytes 4 and 5), the
// axes without pulses per unit (byte 6) and the hand wheels (byte 7). A run of packets
// follows, each a length byte n and n bytes (n = 0: the rest): the letter, then the packet's
// bytes after the letter. 'E' and 'D' go to their readers from the address byte on, 'c' as its
// record's data, whose first byte (the claimed frame length) the packet gives. Each lies in a
// buffer of exactly its size, so that a read past it is a sanitizer report; no value a packet
// leaves may be infinite or NaN.
#include "fuzzsupport.h"

#include <machine/zelcnc.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

static constexpr size_t SetupBytes = 8;
static constexpr int EncoderRecordHeader = 4;

static const char *const BoardNames[] = {"000QX010", "000QX007R04", "000QX015", "000QX006000"};

// The board's version packet as its board record.
static void setBoard(ZelCNC &cnc, int major, int minor, const char *name)
{
    std::vector<unsigned char> packet{0x82, 'v', 0, 0, quint8(minor), quint8(major)};
    const size_t length = std::strlen(name);
    for (size_t i = 0; i < 12; ++i)
        packet.push_back(i < length ? quint8(name[i]) : 0);
    packet.insert(packet.end(), 5, 0);
    std::vector<unsigned char> record;
    record.push_back(quint8(packet.size()));
    record.insert(record.end(), packet.begin(), packet.end());
    cnc.unknownData(record.data(), int(record.size()) + EncoderRecordHeader);
}

static void checkEncodersFinite(ZelCNC &cnc)
{
    for (double v : cnc.error_positions) {
        if (!std::isfinite(v))
            zelFuzzFail("an error position is not finite");
    }
    for (double v : cnc.encoder_positions) {
        if (!std::isfinite(v))
            zelFuzzFail("an encoder position is not finite");
    }
    for (const QPointF &p : cnc.ecat_scope_path) {
        if (!std::isfinite(p.x()) || !std::isfinite(p.y()))
            zelFuzzFail("a toolpath scope point is not finite");
    }
}

ZEL_FUZZ_TARGET(encoders)(const uint8_t *data, size_t size)
{
    constexpr size_t MaxInputBytes = 4096;
    if (size < SetupBytes || size > MaxInputBytes)
        return 0;
    zelFuzzStart();
    // One core object for the process: making one starts its writer thread.
    static std::unique_ptr<ZelCNC> cnc(new ZelCNC);

    const bool old = (data[0] & 0x80) != 0;
    setBoard(*cnc, old ? 16 : 17, data[0] & 0x7F, BoardNames[data[1] % 4]);
    if (old)
        cnc->boardFirmwareVersion = 16.9;
    // What earlier inputs left.
    cnc->ECATSlaveInfo.clear();
    cnc->ecat_scope_path.clear();
    for (QVector<qint32> &channel : cnc->ecat_scope_channels)
        channel.clear();
    for (int j = 0; j < 8; ++j) {
        servo_pid_cfg_t &slot0 = cnc->servo_pids[size_t(j)];
        servo_pid_cfg_t &slot1 = cnc->servo_pids[size_t(8 + j)];
        slot0.pid_enabled = (data[2] >> j) & 1;
        slot1.pid_enabled = (data[3] >> j) & 1;
        slot0.pid_enc_channel = quint8((data[4] + j) % 20);
        slot1.pid_enc_channel = quint8((data[5] + j) % 20);
        cnc->motor_matrix[size_t(j)] = quint8((data[4] >> 4) + j * 3);
    }
    for (int a = 0; a < 8; ++a)
        cnc->axisPulsesPerUnit[size_t(a)] = ((data[6] >> a) & 1) ? 0.0 : 100.0 + a;
    cnc->mpg_wheels.clear();
    for (int w = 0; w < (data[7] & 3); ++w) {
        ZelPendant wheel;
        wheel.wheel_index = 4;
        wheel.input_a = quint8((data[7] >> 2) + w) % 12;
        wheel.axis_type = quint8(w == 0 ? 100 : 101 + w);
        cnc->mpg_wheels << wheel;
    }
    for (int i = 0; i < 12; ++i)
        cnc->qx5_encoder_resolution[size_t(i)] = int(data[7]) - 100 + 7 * i;

    size_t pos = SetupBytes;
    while (pos < size) {
        const std::vector<unsigned char> chunk = zelFuzzNextChunk(data, size, pos);
        if (chunk.empty())
            continue;
        const unsigned char letter = chunk[0];
        // A slave report marks the board as not configured; the encoder packets count only
        // on a configured one.
        cnc->setNotConfigured(false);
        if (letter == 'c') {
            // The record's data: the claimed frame length, then the packet from its address.
            std::vector<unsigned char> record{chunk.size() > 1 ? chunk[1] : quint8(0), 0x82, 'c'};
            if (chunk.size() > 2)
                record.insert(record.end(), chunk.begin() + 2, chunk.end());
            cnc->catDataMessage(record.data(), int(record.size()) + EncoderRecordHeader);
        } else {
            std::vector<unsigned char> packet(chunk.size() + 1);
            packet[0] = 0x82;
            std::memcpy(packet.data() + 1, chunk.data(), chunk.size());
            if (letter == 'D')
                cnc->encoderData2(packet.data(), int(packet.size()));
            else
                cnc->encoderData(packet.data(), int(packet.size()));
        }
        checkEncodersFinite(*cnc);
    }
    return 0;
}
