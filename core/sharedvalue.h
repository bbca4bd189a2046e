#pragma once

#include <atomic>

// One setting of the core object that the GUI thread writes while the interpreter, compiler
// and checker threads read it: every read and write takes the value whole. Behaves as a plain
// value (copies, assignment from and conversion to T), so records of settings stay aggregates.
// Each value stands alone; nothing orders a write of one setting against a write of another.
template <typename T> class SharedValue
{
    static_assert(std::atomic<T>::is_always_lock_free,
                  "a shared setting is read on the planning threads without a lock");

public:
    SharedValue(T value = T()) noexcept : m_value(value) {}
    SharedValue(const SharedValue &other) noexcept : m_value(other.load()) {}
    SharedValue &operator=(const SharedValue &other) noexcept
    {
        store(other.load());
        return *this;
    }
    SharedValue &operator=(T value) noexcept
    {
        store(value);
        return *this;
    }
    operator T() const noexcept { return load(); }

    T load() const noexcept { return m_value.load(std::memory_order_relaxed); }
    void store(T value) noexcept { m_value.store(value, std::memory_order_relaxed); }

private:
    std::atomic<T> m_value;
};
