/*
 * Replaces global new and delete with malloc and free and counts each allocation request in an
 * atomic.
 */
#include "allocationcount.h"

#include <cstdlib>
#include <new>

std::atomic<long long> benchAllocations{0};

void *operator new(std::size_t size)
{
    benchAllocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would be taken for exhausted memory.
    if (void *p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}

void operator delete(void *p) noexcept
{
    std::free(p);
}

void operator delete(void *p, std::size_t) noexcept
{
    std::free(p);
}
