#pragma once

#include <QMutex>
#include <QThread>
#include <QWaitCondition>

// DialogDispatcher: a thread that only waits to be woken. The core object makes one as its Qt
// child and never starts it.
class DialogDispatcher : public QThread
{
    Q_OBJECT

public:
    explicit DialogDispatcher(QObject *parent = nullptr) : QThread(parent) {}

    // Wakes every waiter.
    void wakeUp();

protected:
    // Locks the mutex once, then waits on the condition again after every wake-up, for ever.
    void run() override;

private:
    QMutex m_mutex;
    QWaitCondition m_condition;
};
