// Counts every heap allocation of a benchmark program: allocationcount.cpp replaces the global
// operator new and delete of the program it is linked into. Measured loops that should make
// no allocation read the count before and after.
#pragma once

#include <atomic>

extern std::atomic<long long> benchAllocations;
