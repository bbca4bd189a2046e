#pragma once

#include <core/ksnapshot.h>

#include <cstddef>

// A holder of a KSnapshot-derived T: copying it adds a holder, assigning or destroying it lets
// one go, so the snapshot lives as long as the last record or parser that holds it. A template
// so that a holder can be declared where T is only declared (KCmdState in core/ holds the
// KPrgState of nc/): copying and destroying need KSnapshot alone, taking a T * and reading
// through it need T at the place of use.
//
// Converts to T * so that code reading the snapshot stays plain; such a pointer is valid while
// a holder lives. A holder is used by one thread at a time like the record it sits in; holders
// of the same snapshot on different threads need no lock.
template <class T> class KSnapshotRef
{
public:
    KSnapshotRef() noexcept = default;
    KSnapshotRef(std::nullptr_t) noexcept {}
    // Takes a snapshot made with new; from then on the holders own it.
    KSnapshotRef(T *snapshot) noexcept : m_snapshot(snapshot) { retain(); }
    KSnapshotRef(const KSnapshotRef &other) noexcept : m_snapshot(other.m_snapshot) { retain(); }
    KSnapshotRef(KSnapshotRef &&other) noexcept : m_snapshot(other.m_snapshot)
    {
        other.m_snapshot = nullptr;
    }
    ~KSnapshotRef()
    {
        if (m_snapshot)
            m_snapshot->release();
    }

    KSnapshotRef &operator=(const KSnapshotRef &other) noexcept
    {
        // Records copied out again and again mostly keep the snapshot they had: no atomics then.
        if (m_snapshot != other.m_snapshot) {
            KSnapshot *old = m_snapshot;
            m_snapshot = other.m_snapshot;
            retain();
            if (old)
                old->release();
        }
        return *this;
    }
    KSnapshotRef &operator=(KSnapshotRef &&other) noexcept
    {
        if (this != &other) {
            KSnapshot *old = m_snapshot;
            m_snapshot = other.m_snapshot;
            other.m_snapshot = nullptr;
            if (old)
                old->release();
        }
        return *this;
    }

    T *get() const noexcept { return static_cast<T *>(m_snapshot); }
    operator T *() const noexcept { return get(); }
    T *operator->() const noexcept { return get(); }
    T &operator*() const noexcept { return *get(); }
    explicit operator bool() const noexcept { return m_snapshot != nullptr; }

private:
    void retain() const noexcept
    {
        if (m_snapshot)
            m_snapshot->retain();
    }

    KSnapshot *m_snapshot = nullptr;
};
