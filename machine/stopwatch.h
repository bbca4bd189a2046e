#pragma once

#include <core/monotonicclock.h>

#include <QtGlobal>
#include <functional>

// Stopwatch: milliseconds since its last start, read from a clock that a test may replace
// (`clock`, the steady clock by default). Not started, it shows the clock's own reading. One
// thread.
class Stopwatch
{
public:
    std::function<qint64()> clock = monotonicMs;

    void start() { m_start = clock(); }
    void restart() { start(); }
    qint64 elapsed() const { return clock() - m_start; }

private:
    qint64 m_start = 0;
};
