/*
 * Decodes board write payloads, low byte first, and picks out the main board's mailbox records by
 * exact slave, first variable and mask.
 */
#include <support/variablewrite.h>

static quint16 word(const QByteArray &bytes, int at)
{
    return quint16(quint8(bytes.at(at)) | (quint8(bytes.at(at + 1)) << 8));
}

VariableWrite VariableWrite::decode(const QByteArray &p)
{
    VariableWrite w;
    // Eight bytes cover the mask in both forms, so the reads up to there stay in range; anything
    // shorter returns the defaults, not well formed.
    if (p.size() < 8)
        return w;
    w.slave = quint8(p.at(0));
    const bool shortForm = w.slave < 16;
    const int maskAt = shortForm ? 3 : 4;
    w.first = shortForm ? quint8(p.at(2)) : word(p, 2);
    for (int i = 0; i < 4; ++i)
        w.mask |= quint32(quint8(p.at(maskAt + i))) << (8 * i);
    int count = 0;
    for (quint32 m = w.mask; m; m >>= 1)
        count += int(m & 1);
    const int valuesAt = maskAt + 4;
    for (int k = 0; k < count && valuesAt + 2 * k + 1 < p.size(); ++k)
        w.values << word(p, valuesAt + 2 * k);
    // For slave 2 with mask 7 the values start at 7, so the payload must be 7 + 6 + 1 = 14 bytes
    // and its second byte 14.
    w.wellFormed = quint8(p.at(1)) == p.size() && p.size() == valuesAt + 2 * count + 1 &&
                   p.at(p.size() - 1) == 0;
    return w;
}

QList<QVector<quint16>> VariableWrite::mailbox(const QList<VariableWrite> &writes)
{
    QList<QVector<quint16>> out;
    for (const VariableWrite &w : writes) {
        if (w.slave == MainBoard && w.first == MailboxFirst && w.mask == MailboxMask)
            out << w.values;
    }
    return out;
}
