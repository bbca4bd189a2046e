/*
 * Reads the steady clock, cutting off fractions of a millisecond.
 */
#include <core/monotonicclock.h>

#include <chrono>

qint64 monotonicMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}
