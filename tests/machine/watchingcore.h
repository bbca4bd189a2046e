#pragma once

#include <support/corerecord.h>

#include <machine/zelcnc.h>
#include <motion/cmd2core_t.h>
#include <motion/ctfifo.h>

#include <QList>
#include <QTimerEvent>

// The core object with a look at every record of FromCore right before its drain takes it,
// once per record: the records are taken, shown to see() and put back in their order.
class WatchingCore : public ZelCNC
{
public:
    // Every record seen, oldest first, and the board records among them.
    const QList<CoreRecord> &seen() const { return m_seen; }
    QList<CoreRecord> boardPackets() const
    {
        QList<CoreRecord> out;
        for (const CoreRecord &r : m_seen) {
            if (r.type == RecordBoard && r.code == C_board_packet)
                out << r;
        }
        return out;
    }

protected:
    virtual void see(const cmd2core_t &r) { m_seen << CoreRecord::of(r); }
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
    QList<CoreRecord> m_seen;
};
