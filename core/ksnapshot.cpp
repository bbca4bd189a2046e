#include <core/ksnapshot.h>

// One relaxed add per snapshot made, next to its allocation of about a kilobyte: cheap enough
// to keep in every build.
static std::atomic<int> s_live{0};

KSnapshot::KSnapshot() noexcept
{
    s_live.fetch_add(1, std::memory_order_relaxed);
}

KSnapshot::KSnapshot(const KSnapshot &) noexcept : KSnapshot() {}

KSnapshot::~KSnapshot()
{
    s_live.fetch_sub(1, std::memory_order_relaxed);
}

int KSnapshot::liveCount() noexcept
{
    return s_live.load(std::memory_order_relaxed);
}
