/*
 * Stores the name zero-padded with its last byte kept as NUL, and reads it back up to that NUL.
 */
#include <motion/cmdnodetech_t.h>

#include <cstring>

void cmdNodeTech_t::setText(const QByteArray &text)
{
    std::memset(techText, 0, sizeof techText);
    std::memcpy(techText, text.constData(), size_t(qMin(text.size(), TextSize - 1)));
}

QByteArray cmdNodeTech_t::text() const
{
    return QByteArray(techText, int(qstrnlen(techText, TextSize)));
}
