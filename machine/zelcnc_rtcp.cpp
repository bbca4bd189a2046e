// RTCP of a five-axis head: the board follows the tool centre point itself from the shoulder
// length in X steps and a fixed-point factor per rotary axis.
#include <machine/zelcnc.h>

#include <core/numeric.h>

#include <QDebug>
#include <cmath>

static const int ShoulderVariable = 7215;
// Bound board variables of the mailbox: variable 212 in the upper 16 bits, the code below.
static const int MailboxBound = 0xD40000;
static const unsigned short ShoulderCode = 0;
static const unsigned short FactorCode = 4;
static const unsigned short ShiftCode = 8;
static const unsigned short SignMaskCode = 11;
static const unsigned short DebugCode = 36;
static const int RtcpFirstVariable = 128;
// The factor keeps 22 bits of its integer part at most.
static const int MaxShift = 22;
static const double MaxFactor = 4194304.0; // 2^22

void ZelCNC::configureShoulder5x()
{
    updateXmlCncVar(MainBoardSlave, MailboxBound + ShoulderCode,
                    iround(rtcp_shoulder_length * axisPulsesPerUnit[0]));
    for (int r = 0; r < 3; ++r) {
        const double steps = axisPulsesPerUnit[size_t(3 + r)];
        const double a = 33554432.0 / steps / M_PI; // 2^25
        // Fewer than 8 / pi steps per unit leave no shift that keeps the factor in range.
        if (!std::isfinite(a) || a > MaxFactor) {
            qDebug() << "ZelCNC::configureShoulder5x: steps per unit of rotary axis" << r
                     << "out of range, not sent:" << steps;
            continue;
        }
        int b = MaxShift;
        if (a > 1) {
            int k = 1;
            while (std::ldexp(1.0, k) < a)
                ++k;
            b = MaxShift - k;
        }
        updateXmlCncVar(MainBoardSlave, MailboxBound + FactorCode + r, iround(std::ldexp(a, b)));
        updateXmlCncVar(MainBoardSlave, MailboxBound + ShiftCode + r, b);
    }
    sendExtVariable(SignMaskCode, rtcp_sign_mask);
    sendExtVariable(DebugCode, rtcp_debug);
}

void ZelCNC::assignRTCPShoulder(double length)
{
    if (std::fabs(length - getFVariable(ShoulderVariable)) < 0.001)
        return;
    rtcp_shoulder_length = length;
    addItem(QStringLiteral("cnc-rtcp-shoulder-length"), length);
    if (!m_notConfigured)
        configureShoulder5x();
}

void ZelCNC::rtcpOn()
{
    if (!rtcp_enabled)
        return;
    unsigned short values[2] = {quint16(quint32(rtcp_kinematics) & 0xFFFF), 0};
    setZelSlaveVariables(MainBoardSlave, RtcpFirstVariable, 3, values);
}

void ZelCNC::rtcpOff()
{
    unsigned short values[2] = {0, 0};
    setZelSlaveVariables(MainBoardSlave, RtcpFirstVariable, 3, values);
}
