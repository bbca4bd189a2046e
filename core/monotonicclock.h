#pragma once

#include <QtGlobal>

// Milliseconds of a clock that never goes back (the steady clock); for elapsed times that a
// change of the wall clock must not disturb. Any thread.
qint64 monotonicMs();
