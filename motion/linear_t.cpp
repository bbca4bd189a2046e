#include <motion/bigendian.h>
#include <motion/linear_t.h>

qint64 linear_t::velocity() const
{
    return signExtend(readBigEndian(bdelta, sizeof bdelta), VelocityBits);
}

qint64 linear_t::increment() const
{
    return signExtend(readBigEndian(adelta, sizeof adelta), IncrementBits);
}

void linear_t::setVelocity(qint64 n)
{
    writeBigEndian(bdelta, sizeof bdelta, quint64(n));
}

void linear_t::setIncrement(qint64 p)
{
    writeBigEndian(adelta, sizeof adelta, quint64(p));
}
