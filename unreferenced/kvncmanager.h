#pragma once

#include <QMutex>
#include <QObject>
#include <QThread>
#include <QWaitCondition>

// KVNCManager: the worker of a remote-desktop connection, living on its own thread from
// construction. Its loop waits to be woken and, when woken, only logs one pass; it connects to
// nothing. connectVNC() and stop() are called from any thread; the exit flag is only touched
// with the mutex held, so a stop between the loop's test and its wait is not lost. Destroying a
// manager that was not stopped stops it first (the loop leaves through its exit path, so the
// thread never ends holding the mutex), and only a thread that does not end within two seconds
// is forced to. Parentless; nothing in the program builds one.
class KVNCManager : public QObject
{
    Q_OBJECT

public:
    KVNCManager();
    ~KVNCManager() override;

    // Wakes the waiting loop for one pass; a wake that finds the loop busy is not kept.
    void connectVNC();
    // Sets the exit flag, wakes the loop and ends the thread's event loop.
    void stop();

public slots:
    // The loop, on the manager's thread.
    void run();

private:
    void requestExit();

    bool m_exitFlag = false;
    QThread m_thread;
    QMutex m_mutex;
    QWaitCondition m_wake;
};
