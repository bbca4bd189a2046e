#pragma once

#include <atomic>

// The counted part of a state that many program records point to (the parser's KPrgState
// snapshots, nc/kprgstate.h). Records are copied out of the job to the interpreter, the views
// and the GUI thread and destroyed there while the job clears its own lists, so the count of
// holders is atomic; the holder that lets go last deletes the snapshot. Holders in core/
// (KCmdState) know only this class, hence the virtual destructor. A copy of a snapshot is a new
// object without holders. Held through KSnapshotRef, never deleted by hand once held.
class KSnapshot
{
public:
    KSnapshot() noexcept;
    KSnapshot(const KSnapshot &) noexcept;
    // The holders stay those of this object: assigning copies the state, not who holds it.
    KSnapshot &operator=(const KSnapshot &) noexcept { return *this; }
    virtual ~KSnapshot();

    void retain() const noexcept { m_holders.fetch_add(1, std::memory_order_relaxed); }
    // Deletes the snapshot when this was its last holder. Acquire and release: what other
    // holders did with it happens before the delete.
    void release() const noexcept
    {
        if (m_holders.fetch_sub(1, std::memory_order_acq_rel) == 1)
            delete this;
    }

    // Snapshots that exist in the process, held or not (a leak check for tests).
    static int liveCount() noexcept;

private:
    mutable std::atomic<int> m_holders{0};
};
