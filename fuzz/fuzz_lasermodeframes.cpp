// Fuzz target: the three frames of a laser cutting mode. The input fills, field after field
// (little-endian, zeros past its end), the core object's laser settings, the G-variables the
// frames read and a mode record; the frames built from them must be 60 or 62 (by firmware), 64
// and 17 bytes long, each beginning with 1 and its number. The mode is also stored and sent
// through the core object, which must leave the stored mode as it was.
#include "fuzzsupport.h"

#include <machine/zelcnc.h>
#include <motion/lasermodeframes.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <cstring>
#include <memory>

namespace
{

// Reads values off the input; past its end every value is 0.
class InputReader
{
public:
    InputReader(const uint8_t *data, size_t size) : m_data(data), m_size(size) {}
    template <typename T> T take()
    {
        unsigned char bytes[sizeof(T)] = {};
        for (size_t i = 0; i < sizeof(T) && m_pos < m_size; ++i)
            bytes[i] = m_data[m_pos++];
        T value;
        std::memcpy(&value, bytes, sizeof(T));
        return value;
    }

private:
    const uint8_t *m_data;
    size_t m_size;
    size_t m_pos = 0;
};

void fillStep(InputReader &in, laser_pierce_cfg &s)
{
    s.height = in.take<double>();
    s.power = in.take<qint16>();
    s.freq = in.take<qint16>();
    s.duty = in.take<qint16>();
    s.gas_type = in.take<qint8>();
    s.gas_pressure = in.take<double>();
    s.focus = in.take<double>();
    s.end_focus = in.take<double>();
    s.beam = in.take<double>();
    s.time = in.take<double>();
}

void fillMode(InputReader &in, laser_cutting_mode_t &m)
{
    m.speed = in.take<double>();
    m.speed_y = in.take<double>();
    m.cut_height_y = in.take<double>();
    m.on_delay = in.take<qint32>();
    m.off_delay = in.take<qint32>();
    fillStep(in, m.cut);
    for (laser_pierce_cfg &p : m.pierce)
        fillStep(in, p);
    m.out_pin = in.take<qint32>();
    m.pierce_type = in.take<qint32>();
    m.ramp_enabled = in.take<quint8>() & 1;
    for (int *ramp : {m.ramp_power, m.ramp_freq, m.ramp_duty, m.ramp_speed})
        for (int k = 0; k < 4; ++k)
            ramp[k] = in.take<qint32>();
}

// The mode's JSON text: values that are not finite read alike.
QByteArray modeText(ZelCNC &cnc, laser_cutting_mode_t mode)
{
    QJsonObject json;
    cnc.jsonModeSave(json, &mode);
    return QJsonDocument(json).toJson(QJsonDocument::Compact);
}

} // namespace

ZEL_FUZZ_TARGET(lasermodeframes)(const uint8_t *data, size_t size)
{
    constexpr size_t MaxInputBytes = 4096;
    if (size > MaxInputBytes)
        return 0;
    zelFuzzStart();
    static std::unique_ptr<ZelCNC> cnc(new ZelCNC);
    InputReader in(data, size);
    cnc->xml_cfg.profile_type = in.take<quint8>() % 5;
    cnc->boardFirmwareVersion = in.take<double>();
    cnc->laser_die_board = in.take<quint8>() & 1;
    cnc->laser_enabled = in.take<quint8>() & 1;
    cnc->laser_initial_height = in.take<double>();
    cnc->axisPulsesPerUnit[0] = in.take<double>();
    cnc->axisPulsesPerUnit[1] = in.take<double>();
    cnc->interpolation_period = in.take<double>();
    cnc->xml_cfg.overspeed_2x = in.take<quint8>() & 1;
    for (int n : {8295, 8551, 8552, 8553, 8554})
        cnc->setVariable(n, in.take<double>());
    cnc->laser_out_o2 = in.take<qint32>();
    cnc->laser_channel_air = in.take<qint32>();
    cnc->laser_ratio_n2 = in.take<double>();
    const int number = in.take<qint32>();
    const int cutReference = in.take<qint32>();
    laser_cutting_mode_t mode;
    fillMode(in, mode);

    const LaserModeFrames::Frames frames =
        LaserModeFrames::build(cnc.get(), mode, number, cutReference);
    const int first = cnc->firmwareVersion() > 16.0 ? LaserModeFrames::Frame1WideLength
                                                    : LaserModeFrames::Frame1Length;
    const int lengths[] = {first, LaserModeFrames::Frame2Length, LaserModeFrames::Frame3Length};
    for (int i = 0; i < 3; ++i) {
        const QByteArray &f = frames[size_t(i)];
        if (f.size() != lengths[i])
            zelFuzzFail("a laser mode frame of the wrong length",
                        QStringLiteral("frame %1: %2 bytes").arg(i + 1).arg(f.size()));
        if (f.at(0) != 1 || f.at(1) != char(i + 1))
            zelFuzzFail("a laser mode frame without its header", QString::number(i + 1));
    }

    const int stored = number & 31;
    cnc->editLaserMode(stored, [&mode](laser_cutting_mode_t &m) { m = mode; });
    const QByteArray before = modeText(*cnc, cnc->laserModeSnapshot(stored));
    cnc->sendLaserMode(stored);
    if (modeText(*cnc, cnc->laserModeSnapshot(stored)) != before)
        zelFuzzFail("sending a laser mode changed the stored mode", QString::fromUtf8(before));
    return 0;
}
