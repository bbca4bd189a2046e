/*
 * The two throwing forms of new share allocate, which counts in thread-local state and returns
 * null at the chosen count; they turn that null into std::bad_alloc. Blocks come from std::malloc,
 * so the deletes release them with std::free.
 */
#include "allocationfault.h"

#include <cstdlib>
#include <new>

namespace
{
thread_local long t_failAt = 0;
thread_local long t_count = 0;

void *allocate(std::size_t size)
{
    // Counts the failing request too: with t_failAt 2, the second call gets null and the third
    // succeeds again.
    ++t_count;
    if (t_failAt != 0 && t_count == t_failAt)
        return nullptr;
    // malloc(0) may return null, which the callers would take for a failure.
    return std::malloc(size ? size : 1);
}
} // namespace

void failAllocationOfThisThread(long n)
{
    t_failAt = n;
    t_count = 0;
}

long allocationsOfThisThread()
{
    return t_count;
}

void *operator new(std::size_t size)
{
    if (void *p = allocate(size))
        return p;
    throw std::bad_alloc();
}

void *operator new[](std::size_t size)
{
    if (void *p = allocate(size))
        return p;
    throw std::bad_alloc();
}

// Not counted and never failed: their callers (std::stable_sort's buffer) go on without.
void *operator new(std::size_t size, const std::nothrow_t &) noexcept
{
    return std::malloc(size ? size : 1);
}

void *operator new[](std::size_t size, const std::nothrow_t &) noexcept
{
    return std::malloc(size ? size : 1);
}

void operator delete(void *p) noexcept
{
    std::free(p);
}

void operator delete[](void *p) noexcept
{
    std::free(p);
}

void operator delete(void *p, std::size_t) noexcept
{
    std::free(p);
}

void operator delete[](void *p, std::size_t) noexcept
{
    std::free(p);
}

// Runs when a constructor throws inside a nothrow new expression.
void operator delete(void *p, const std::nothrow_t &) noexcept
{
    std::free(p);
}

void operator delete[](void *p, const std::nothrow_t &) noexcept
{
    std::free(p);
}
