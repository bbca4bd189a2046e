#include <measure/wizards/kflatbedcorrection.h>

#include <core/numeric.h>
#include <core/zelcncbase.h>
#include <machine/zelcnc.h>
#include <measure/engine/fillcorrectionzarray.h>

#include <QDebug>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{

constexpr int FlatbedSendIntervalMs = 30;
// The correction's unit: 8 Z motor steps.
constexpr double FlatbedStepsPerValue = 8.0;

// One table value from the height of a node: its height over the reference in units of 8 Z
// steps, limited to the byte range the board takes.
qint8 flatbedValue(double node, double reference, double zSteps)
{
    const double units = (node - reference) * zSteps / FlatbedStepsPerValue;
    if (!std::isfinite(units)) {
        qDebug() << "KFlatbedCorrection: a node is not a number, its correction is 0:" << node
                 << reference << zSteps;
        return 0;
    }
    return qint8(
        std::clamp(iround(units), -KFlatbedCorrection::MaxValue, KFlatbedCorrection::MaxValue));
}

} // namespace

KFlatbedCorrection::KFlatbedCorrection(QObject *parent) : QObject(parent)
{
    m_sendTimer.setInterval(FlatbedSendIntervalMs);
    connect(&m_sendTimer, &QTimer::timeout, this, &KFlatbedCorrection::sendCorrection);
}

KFlatbedCorrection::~KFlatbedCorrection()
{
    m_sendTimer.stop();
}

void KFlatbedCorrection::init()
{
    ZelCNCBase *core = zelcnc;
    if (!core)
        return;
    std::memset(m_table, 0, sizeof(m_table));
    // Left untouched when neither axis needs cells of more than one step: the table is 0.
    double nodes[Lines][Lines] = {};
    fillCorrectionZArray(*core, &m_config.points, core->softLimitMax(0), core->softLimitMax(1),
                         m_gridShift, nodes);
    // A grid shift of 0 means no node was filled: no correction at all rather than one of the
    // reference alone.
    if (m_config.enabled && m_gridShift > 0) {
        const double zSteps = core->axisStepsPerUnit(2);
        for (int i = 0; i < Lines; ++i)
            for (int k = 0; k < Lines; ++k)
                m_table[i][k] = flatbedValue(nodes[i][k], m_config.reference_z, zSteps);
    }
    // The send keeps what it started with, whatever the settings become meanwhile.
    m_shiftByte = m_config.enabled ? static_cast<unsigned char>(m_gridShift & 0xFF) : 0;
    m_packetIndex = 0;
    m_sendTimer.start(FlatbedSendIntervalMs);
}

void KFlatbedCorrection::packet(int line, unsigned char (&payload)[PacketLength]) const
{
    std::memset(payload, 0, sizeof(payload));
    // The head of a board-variable write: device 2, the length, variable 212 and the mask
    // 0x0000FFFF; then the words 0x0460, the grid shift, and 64 * 256 + line.
    payload[0] = 2;
    payload[1] = PacketLength;
    payload[2] = 0xD4;
    payload[3] = 0xFF;
    payload[4] = 0xFF;
    payload[7] = 0x60;
    payload[8] = 0x04;
    payload[9] = m_shiftByte;
    payload[11] = static_cast<unsigned char>(line);
    payload[12] = Lines;
    for (int i = 0; i < Lines; ++i)
        payload[13 + i] = static_cast<unsigned char>(m_table[i][line]);
}

void KFlatbedCorrection::sendCorrection()
{
    ZelCNCBase *core = zelcnc;
    if (!core) {
        m_sendTimer.stop();
        return;
    }
    if (m_packetIndex < 0 || m_packetIndex >= Lines) {
        m_sendTimer.stop();
        return;
    }
    unsigned char payload[PacketLength];
    packet(m_packetIndex, payload);
    core->send2device(ZelCNC::MainBoardSlave, 0, ZelCNC::DeviceWriteVariables, payload,
                      PacketLength);
    if (++m_packetIndex >= Lines)
        m_sendTimer.stop();
}
