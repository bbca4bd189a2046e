/*
 * Range-checks access to a single axis offset, while the masked Set writes several axes in one
 * call.
 */
#include <motion/ccoordsystem.h>

#include <QDebug>

int CCoordSystem::Get(unsigned char i) const
{
    if (i >= Axes) {
        qWarning() << "invalid get index" << int(i);
        return 0;
    }
    return m_offset[i];
}

void CCoordSystem::Set(unsigned char i, int value)
{
    if (i >= Axes) {
        qWarning() << "invalid set index" << int(i);
        return;
    }
    m_offset[i] = value;
}

void CCoordSystem::Set(int mask, const int *values)
{
    for (int i = 0; i < Axes; ++i) {
        // values is indexed by axis, not packed: mask 5 copies values[0] and values[2].
        if (mask & (1 << i))
            m_offset[i] = values[i];
    }
}
