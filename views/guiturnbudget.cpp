/*
 * Shares one time allowance among the slices that run in one event loop turn. The first sliceMs
 * call stores the turn's start, later calls measure against it, and the dispatcher's signals close
 * the turn through endTurn. The single state has no lock, so calls belong on one thread.
 */
#include "guiturnbudget.h"

#include <core/monotonicclock.h>

#include <QAbstractEventDispatcher>
#include <QObject>
#include <QThread>

#include <algorithm>

namespace
{

struct TurnState {
    bool enabled = false;
    bool open = false;
    qint64 start = 0;
    std::function<qint64()> clock;
    QMetaObject::Connection woke;
    QMetaObject::Connection waiting;
};

TurnState &state()
{
    static TurnState s;
    return s;
}

qint64 now()
{
    TurnState &s = state();
    return s.clock ? s.clock() : monotonicMs();
}

} // namespace

void GuiTurnBudget::install()
{
    TurnState &s = state();
    QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance(QThread::currentThread());
    if (!dispatcher)
        return;
    // A repeated install drops the earlier connections first, so endTurn is not connected twice.
    QObject::disconnect(s.woke);
    QObject::disconnect(s.waiting);
    s.woke = QObject::connect(dispatcher, &QAbstractEventDispatcher::awake, &GuiTurnBudget::endTurn);
    s.waiting = QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock,
                                 &GuiTurnBudget::endTurn);
    s.enabled = true;
    s.open = false;
}

bool GuiTurnBudget::installed()
{
    return state().enabled;
}

qint64 GuiTurnBudget::sliceMs(qint64 stepMs)
{
    TurnState &s = state();
    if (!s.enabled || stepMs <= MinSliceMs)
        return stepMs;
    const qint64 t = now();
    if (!s.open) {
        s.open = true;
        s.start = t;
    }
    const qint64 left = TurnMs - (t - s.start);
    // At 15 ms into the turn a step of 10 becomes 5, at 25 ms it becomes 2. The early return for
    // small steps keeps clamp's lower bound below its upper one.
    return std::clamp(left, MinSliceMs, stepMs);
}

void GuiTurnBudget::endTurn()
{
    state().open = false;
}

void GuiTurnBudget::setClock(std::function<qint64()> clock)
{
    state().clock = std::move(clock);
}

void GuiTurnBudget::setEnabled(bool enabled)
{
    TurnState &s = state();
    s.enabled = enabled;
    s.open = false;
}
