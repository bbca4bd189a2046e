#pragma once

#include <machine/zelcnc.h>
#include <motion/cmd2core_t.h>
#include <motion/ctfifo.h>

#include <QByteArray>
#include <QList>
#include <QTimerEvent>

// One record of FromCore: type, code, length and the data bytes its length covers.
struct FromCoreRecord {
    int type = 0;
    int code = 0;
    int length = 0;
    QByteArray data;
};

// The core object with a look at every record of FromCore right before its drain takes it,
// once per record: the records are taken, shown to see() and put back in their order.
class WatchingCore : public ZelCNC
{
public:
    // Every record seen, oldest first, and the board records among them.
    const QList<FromCoreRecord> &seen() const { return m_seen; }
    QList<FromCoreRecord> boardPackets() const
    {
        QList<FromCoreRecord> out;
        for (const FromCoreRecord &r : m_seen) {
            if (r.type == RecordBoard && r.code == C_board_packet)
                out << r;
        }
        return out;
    }

protected:
    virtual void see(const cmd2core_t &r)
    {
        m_seen << FromCoreRecord{r.type, r.num, r.length,
                                 QByteArray(reinterpret_cast<const char *>(r.data),
                                            qBound(0, r.length - 4, int(cmd2core_t::DataSize)))};
    }
    void timerEvent(QTimerEvent *event) override
    {
        if (event->timerId() == coarseTimerId(50)) {
            QList<cmd2core_t *> taken;
            while (cmd2core_t *r = FromCore.takeFirst())
                taken << r;
            for (cmd2core_t *r : taken) {
                see(*r);
                FromCore.append(r, false);
            }
        }
        ZelCNC::timerEvent(event);
    }

private:
    QList<FromCoreRecord> m_seen;
};
