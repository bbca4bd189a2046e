/*
 * Lets the base class plan the arc and encode the shared terms, then writes the two angle terms
 * into this class's own record as 48-bit big-endian words.
 */
#include <motion/bigendian.h>
#include <motion/carcy.h>
#include <motion/motionshared.h>

#include <QDebug>
#include <cmath>

static const double ArcYAngularAccelerationBound = 1000000000.0;

CArcY::CArcY(const cmdNodeComplex_t *node) : CArcX(node)
{
    DriveCmd = CadrWideArc;
    m_bytes.header.type = CadrWideArc;
}

int CArcY::Compile()
{
    m_bytes.header.type = CadrWideArc;
    if (!planArc())
        return 0;
    encodeCommon(&m_bytes);
    const double b = boundedAngularAcceleration(ArcYAngularAccelerationBound);
    // Rounded before the velocity is worked out, because velocityWord makes up for what this
    // rounding leaves over the block.
    const qint64 acceleration = std::llround(b * TwoPow24);
    writeBigEndian(m_bytes.angleVelocity, 6, quint64(velocityWord(TwoPow24, b, acceleration)));
    writeBigEndian(m_bytes.angleAcceleration, 6, quint64(acceleration));
    return 0;
}

void CArcY::ResetCmdParam()
{
    resetBytes(&m_bytes, CadrWideArc);
    qDebug() << "AVINTY set size::" << int(m_bytes.header.length);
}

void CArcY::CorrectStart(int n)
{
    correctStartOf(&m_bytes, n);
}
