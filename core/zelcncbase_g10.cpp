// The G10 value list: the interpreter thread appends the Q values that travel to the board as
// ids, the GUI thread looks them up when the board reports the record executed.
#include <core/zelcncbase.h>

#include <core/kmessage.h>

#include <QCoreApplication>
#include <QDebug>
#include <QMutexLocker>

// A lookup beyond this position of a list longer than TrimLength drops TrimCount entries.
static const int TrimLength = 8000;
static const int TrimPosition = 6000;
static const int TrimCount = 1000;

unsigned short ZelCNCBase::appendG10L80Data(double value)
{
    QMutexLocker lock(&m_g10DataLock);
    const quint16 id = g10l80_values.isEmpty() ? 1 : quint16(g10l80_values.last().id + 1);
    g10l80_values.append(g10l80_value_t{id, value});
    return id;
}

double ZelCNCBase::findG10L80Data(unsigned short id)
{
    int count = 0;
    {
        QMutexLocker lock(&m_g10DataLock);
        count = g10l80_values.size();
        for (int i = 0; i < count; ++i) {
            if (g10l80_values.at(i).id != id)
                continue;
            const double value = g10l80_values.at(i).value;
            if (count > TrimLength && i > TrimPosition)
                g10l80_values.erase(g10l80_values.begin(), g10l80_values.begin() + TrimCount);
            return value;
        }
    }
    qDebug() << ">>>ERROR:G10-L80  NOT FOUND:" << id << "  count:" << count;
    kmessage(QCoreApplication::translate("ZelCNC", "Error while decoding G10L80"), 1);
    return 0.0;
}

void ZelCNCBase::clearG10L80Data()
{
    QMutexLocker lock(&m_g10DataLock);
    g10l80_values.clear();
}

int ZelCNCBase::g10L80Count() const
{
    QMutexLocker lock(&m_g10DataLock);
    return g10l80_values.size();
}
