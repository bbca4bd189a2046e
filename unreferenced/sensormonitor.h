#pragma once

#include <QObject>

class QTimerEvent;

// SensorMonitor: watches a 64-bit word owned by the caller and emits signalSensorMonitor()
// when a tick of its 100 ms coarse timer finds the word changed since the last tick. Several
// changes between two ticks give one signal; a word changed and changed back gives none. The
// word's owner keeps it alive while the monitor lives; a word written by another thread is read
// as a plain 64-bit value, without a lock. Parentless; nothing in the program builds one. GUI
// thread.
class SensorMonitor : public QObject
{
    Q_OBJECT

public:
    explicit SensorMonitor(long long &word);
    ~SensorMonitor() override;

signals:
    void signalSensorMonitor();

public slots:
    // The last value a tick saw (the word's value at construction before the first change),
    // cut to its low 32 bits.
    int sensors();

protected:
    void timerEvent(QTimerEvent *event) override;

private:
    long long &m_word;
    // Taken from the word at construction, so the first tick reports only a real change.
    long long m_lastSeen;
    int m_timerId = 0;
};
