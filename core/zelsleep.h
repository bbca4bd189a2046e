#pragma once

// Blocks the calling thread for `ms` milliseconds (a timed wait on a condition private to the
// call). Returns the wait's result: false after the full time. Any thread.
bool zel_sleep(unsigned long ms);
